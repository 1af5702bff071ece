"""The page of kanonweb in Debian's chromium, headless, driven by selenium with chromium-driver:
the README's schema filled in, the graph built, a canon drawn; the score as SVG with one staff
per voice and the notes of the drawn seed, the audio of the canon's duration, every download the
file the command lines write; a bad value shown at its field with nothing built; a canon's link
reloaded showing the same canon. Skipped (status 77) only when chromium is missing outside CI."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from kanonweb_lauf import KanonwebLauf, flac_abtastungen  # noqa: E402


def treiber_starten():
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    optionen = webdriver.ChromeOptions()
    optionen.binary_location = shutil.which("chromium")
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1200,1600", "--autoplay-policy=no-user-gesture-required"):
        optionen.add_argument(argument)
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=optionen)


def warten(treiber, bedingung, sekunden=60):
    from selenium.webdriver.support.ui import WebDriverWait
    return WebDriverWait(treiber, sekunden, poll_frequency=0.1).until(lambda t: bedingung(t))


def text(treiber, kennung):
    return treiber.find_element("id", kennung).text


def eingeben(treiber, element, wert):
    element.clear()
    element.send_keys(wert)


def befehlszeile(ordner, *befehl):
    ergebnis = subprocess.run(list(befehl), cwd=ordner, capture_output=True)
    if ergebnis.returncode != 0:
        raise AssertionError("%s: %s" % (befehl, ergebnis.stderr.decode()))
    return ergebnis


def erste_systemlinien(svg):
    """Lines of the shortest (first) system: five per staff."""
    laengen = [float(x) for x in re.findall(r'<line [^>]* x2="([0-9.]+)"', svg)]
    return laengen.count(min(laengen)) if laengen else 0


def pruefen(bedingung, meldung):
    if not bedingung:
        raise AssertionError(meldung)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kanonweb", required=True)
    parser.add_argument("--kanongraph", required=True)
    parser.add_argument("--kanonsatz", required=True)
    parser.add_argument("--bildschirmfoto", help="PNG of the page with the drawn canon")
    args = parser.parse_args()
    for programm in ("kanonweb", "kanongraph", "kanonsatz"):
        setattr(args, programm, os.path.abspath(getattr(args, programm)))
    if shutil.which("chromium") is None or shutil.which("chromedriver") is None:
        if os.environ.get("CI"):
            print("chromium oder chromedriver fehlt, unter CI laeuft der Test trotzdem: Fehler")
            return 1
        print("chromium fehlt: Test uebersprungen")
        return 77

    with KanonwebLauf(args.kanonweb) as server, tempfile.TemporaryDirectory() as ordner:
        treiber = treiber_starten()
        try:
            treiber.get(server.adresse + "/")
            warten(treiber, lambda t: t.find_elements("id", "opt-sprung"))
            # The README's schema: a second voice two notes later a fifth higher, a third four
            # notes later an octave lower, leaps up to a fourth.
            while len(treiber.find_elements("css selector", "#stimmen .stimme")) > 1:
                treiber.find_element("id", "stimme-weg").click()
            treiber.find_element("id", "stimme-dazu").click()
            stimmen = treiber.find_elements("css selector", "#stimmen .stimme")
            for stimme, (r, i) in zip(stimmen, [("2", "4"), ("4", "-7")]):
                eingeben(treiber, stimme.find_element("css selector", ".r"), r)
                eingeben(treiber, stimme.find_element("css selector", ".i"), i)
            eingeben(treiber, treiber.find_element("id", "opt-sprung"), "3")
            treiber.find_element("id", "graph-bauen").click()
            warten(treiber, lambda t: text(t, "knoten") == "107")
            pruefen(text(treiber, "kanons16") == "14095", "V_16: " + text(treiber, "kanons16"))
            pruefen(text(treiber, "wachstumsrate") == "1.658911", "Wachstumsrate: " + text(treiber, "wachstumsrate"))
            warten(treiber, lambda t: t.find_elements("css selector", "#graphbild svg"))
            warten(treiber, lambda t: text(t, "anzahl") == "14095")

            eingeben(treiber, treiber.find_element("id", "opt-laenge"), "16")
            treiber.find_element("id", "kanon-ziehen").click()
            warten(treiber, lambda t: t.find_elements("css selector", "#partitur svg"))
            startwert = text(treiber, "startwert")
            pruefen(startwert.isdigit(), "Startwert: " + startwert)
            partitur = treiber.find_element("css selector", "#partitur svg").get_attribute("outerHTML")

            # The command lines for the same options and seed, and lilypond's SVG of their score.
            befehlszeile(ordner, args.kanongraph, "--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3",
                         "--ohne-liste")
            befehlszeile(ordner, args.kanonsatz, "--startwert", startwert, "--laenge", "16", "--musicxml",
                         "kanon.musicxml", "--audio", "kanon.flac")
            befehlszeile(ordner, "lilypond", "-dbackend=svg", "-dno-point-and-click", "-dcrop", "-o", "bild",
                         "kanon.ly")
            with open(os.path.join(ordner, "bild.cropped.svg")) as datei:
                erwartet_svg = datei.read()
            pruefen(erste_systemlinien(partitur) == 3 * 5, "nicht drei Notensysteme: %d Linien"
                    % erste_systemlinien(partitur))
            pruefen(partitur.count("<path") == erwartet_svg.count("<path") > 0,
                    "andere Noten als kanonsatz --startwert " + startwert)

            # The audio element loads the canon's sound: 16 notes and 4 bars of entries at 69 bars a
            # minute, and the few seconds the last notes take to fade.
            dauer = warten(treiber, lambda t: t.execute_script(
                "const a = document.getElementById('klang'); return a.readyState >= 1 ? a.duration : null;"))
            kanon = 20 * 60 / 69
            pruefen(kanon <= dauer <= kanon + 6, "Audio %.2f s statt %.2f s" % (dauer, kanon))

            verweise = {a.get_attribute("data-art"): a.get_attribute("href")
                        for a in treiber.find_elements("css selector", "#downloads a[data-art]")}
            pruefen(sorted(verweise) == ["audio", "graph", "ly", "midi", "musicxml", "pdf"], str(sorted(verweise)))
            gleich = {"ly": "kanon.ly", "musicxml": "kanon.musicxml", "graph": "graphendatei.txt",
                      "midi": "kanon.midi"}
            for art, verweis in verweise.items():
                status, inhalt = server.holen(verweis[len(server.adresse):])
                pruefen(status == 200, "%s: Status %d" % (art, status))
                if art in gleich:
                    with open(os.path.join(ordner, gleich[art]), "rb") as datei:
                        pruefen(inhalt == datei.read(), art + " weicht von der Befehlszeile ab")
            status, svg = server.holen(verweise["ly"][len(server.adresse):].replace("/ly?", "/svg?"))
            pruefen(svg.decode() == erwartet_svg, "SVG weicht von lilypond ab")
            status, pdf = server.holen(verweise["pdf"][len(server.adresse):])
            pruefen(status == 200 and pdf.startswith(b"%PDF-"), "kein PDF")
            status, klang = server.holen(verweise["audio"][len(server.adresse):])
            with open(os.path.join(ordner, "kanon.flac"), "rb") as datei:
                pruefen(flac_abtastungen(klang) == flac_abtastungen(datei.read()),
                        "Audio nicht so lang wie das von kanonsatz --audio")
            if args.bildschirmfoto:
                treiber.set_window_size(1200, 2000)
                treiber.execute_script("window.scrollTo(0, document.getElementById('graph-ergebnis').offsetTop - 10)")
                treiber.save_screenshot(args.bildschirmfoto)
                treiber.set_window_size(1200, 1600)

            # A bad value: its German message at its field, and nothing built.
            eingeben(treiber, treiber.find_element("id", "opt-sprung"), "9")
            treiber.find_element("id", "graph-bauen").click()
            warten(treiber, lambda t: text(t, "fehler-sprung") != "")
            pruefen(text(treiber, "fehler-sprung") == 'Ungueltiger Wert "9" fuer --sprung (erlaubt: 1 bis 7).',
                    "Meldung: " + text(treiber, "fehler-sprung"))
            pruefen(not treiber.find_element("id", "graph-ergebnis").is_displayed(), "ein Graph wird gezeigt")
            pruefen(not treiber.find_element("id", "kanon-ziehen").is_enabled(), "Kanon ziehen bleibt moeglich")

            # The canon's link in the list, loaded afresh, shows the same canon.
            verweis = treiber.find_element("css selector", "#kanonliste a").get_attribute("href")
            treiber.get(verweis)
            warten(treiber, lambda t: t.find_elements("css selector", "#partitur svg"))
            pruefen(text(treiber, "startwert") == startwert, "anderer Startwert: " + text(treiber, "startwert"))
            pruefen(treiber.find_element("id", "opt-sprung").get_attribute("value") == "3", "Schema nicht gefuellt")
            pruefen(treiber.find_element("css selector", "#partitur svg").get_attribute("outerHTML") == partitur,
                    "andere Partitur nach dem Neuladen")
        finally:
            treiber.quit()
        pruefen(server.beenden() == 0, "kanonweb endet nicht mit Status 0")
    print("Seite im Browser geprueft")
    return 0


if __name__ == "__main__":
    sys.exit(main())
