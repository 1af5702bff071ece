"""kanonweb under load on the loopback: 20 clients draw canons at once for a bounded time, each
answer complete and correct (the score, the MusicXML and the graph file those of the command
lines for the same seed; the other files what they claim to be), bad values answered 400 in
German; afterwards no temporary folder is left and the server's peak memory stays bounded.
Prints its figures."""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from kanonweb_lauf import KanonwebLauf, flac_abtastungen  # noqa: E402

KLIENTEN = 20
SEKUNDEN = 15
STARTWERTE = (1, 2, 3)
LAENGEN = (8, 16)
SCHEMA = "stimme=2:4&stimme=4:-7&sprung=3"
HOECHSTENS_KIB = 1024 * 1024
MAGIE = {"svg": b"<svg", "pdf": b"%PDF-", "midi": b"MThd", "audio": b"fLaC"}


def erwartete_dateien(kanongraph, kanonsatz):
    """The command lines' score and MusicXML file for each seed and length, and the graph file."""
    erwartet = {}
    with tempfile.TemporaryDirectory() as ordner:
        subprocess.run([kanongraph, "--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3", "--ohne-liste"],
                       cwd=ordner, check=True, capture_output=True)
        with open(os.path.join(ordner, "graphendatei.txt"), "rb") as datei:
            graph = datei.read()
        for startwert in STARTWERTE:
            for laenge in LAENGEN:
                subprocess.run([kanonsatz, "--startwert", str(startwert), "--laenge", str(laenge), "--musicxml",
                                "kanon.musicxml", "--ohne-lilypond"], cwd=ordner, check=True, capture_output=True)
                dateien = {"graph": graph}
                for art, name in (("ly", "kanon.ly"), ("musicxml", "kanon.musicxml")):
                    with open(os.path.join(ordner, name), "rb") as datei:
                        dateien[art] = datei.read()
                erwartet[(startwert, laenge)] = dateien
    return erwartet


class Zaehler:
    def __init__(self):
        self.sperre = threading.Lock()
        self.werte = {"kanons": 0, "dateien": 0, "fehlerhaft": 0, "ausgelastet": 0}
        self.fehler = []
        self.laengste = 0.0

    def zaehlen(self, art, dauer=0.0):
        with self.sperre:
            self.werte[art] += 1
            self.laengste = max(self.laengste, dauer)

    def melden(self, text):
        with self.sperre:
            self.fehler.append(text)


def deutsch(antwort):
    inhalt = json.loads(antwort)
    return isinstance(inhalt.get("fehler"), str) and inhalt["fehler"] and "rror" not in inhalt["fehler"]


def klient(nummer, server, erwartet, ende, zaehler):
    zufall = random.Random(nummer)
    while time.monotonic() < ende:
        if zufall.random() < 0.1:
            status, antwort = server.holen("/api/kanon?" + SCHEMA + "&laenge=0")
            if status != 400 or json.loads(antwort).get("feld") != "laenge" or not deutsch(antwort):
                zaehler.melden("falscher Wert: %d %r" % (status, antwort))
            zaehler.zaehlen("fehlerhaft")
            continue
        startwert, laenge = zufall.choice(STARTWERTE), zufall.choice(LAENGEN)
        anfang = time.monotonic()
        status, antwort = server.holen("/api/kanon?%s&laenge=%d&startwert=%d" % (SCHEMA, laenge, startwert))
        if status == 503 and deutsch(antwort):
            zaehler.zaehlen("ausgelastet")
            continue
        if status != 200:
            zaehler.melden("Kanon: %d %r" % (status, antwort))
            continue
        kanon = json.loads(antwort)
        if kanon["startwert"] != startwert or sorted(kanon["dateien"]) != sorted(list(MAGIE) + ["ly", "musicxml", "graph"]):
            zaehler.melden("unvollstaendig: %r" % kanon)
            continue
        zaehler.zaehlen("kanons", time.monotonic() - anfang)
        for art, adresse in kanon["dateien"].items():
            status, inhalt = server.holen(adresse)
            if status != 200:
                zaehler.melden("%s: %d" % (art, status))
            elif art in erwartet[(startwert, laenge)] and inhalt != erwartet[(startwert, laenge)][art]:
                zaehler.melden("%s weicht ab (Startwert %d, Laenge %d)" % (art, startwert, laenge))
            elif art in MAGIE and not inhalt.startswith(MAGIE[art]):
                zaehler.melden("%s ist keine solche Datei" % art)
            elif art == "audio" and flac_abtastungen(inhalt)[1] < 44100 * (laenge + 4) * 60 / 69:
                zaehler.melden("Audio zu kurz")
            zaehler.zaehlen("dateien")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kanonweb", required=True)
    parser.add_argument("--kanongraph", required=True)
    parser.add_argument("--kanonsatz", required=True)
    args = parser.parse_args()
    erwartet = erwartete_dateien(os.path.abspath(args.kanongraph), os.path.abspath(args.kanonsatz))
    zaehler = Zaehler()
    with KanonwebLauf(os.path.abspath(args.kanonweb)) as server:
        ende = time.monotonic() + SEKUNDEN
        faeden = [threading.Thread(target=klient, args=(n, server, erwartet, ende, zaehler)) for n in range(KLIENTEN)]
        for faden in faeden:
            faden.start()
        for faden in faeden:
            faden.join()
        speicher = server.spitzenspeicher_kib()
        reste = server.reste()
        status = server.beenden()
    print("Last: %d Klienten, %d s: %d Kanons, %d Dateien, %d fehlerhafte Werte, %d ausgelastet, laengste Antwort "
          "%.1f s, Spitzenspeicher %d MiB" % (KLIENTEN, SEKUNDEN, zaehler.werte["kanons"], zaehler.werte["dateien"],
                                              zaehler.werte["fehlerhaft"], zaehler.werte["ausgelastet"],
                                              zaehler.laengste, speicher // 1024))
    probleme = list(zaehler.fehler)
    if zaehler.werte["kanons"] < KLIENTEN:
        probleme.append("zu wenige Kanons")
    if reste:
        probleme.append("temporaere Ordner geblieben: %r" % reste)
    if speicher > HOECHSTENS_KIB:
        probleme.append("Spitzenspeicher %d KiB" % speicher)
    if status != 0:
        probleme.append("kanonweb endet mit Status %d" % status)
    for problem in probleme[:20]:
        print(problem)
    return 1 if probleme else 0


if __name__ == "__main__":
    sys.exit(main())
