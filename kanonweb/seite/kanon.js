// The page of kanonweb: the schema and the composer's options as fields (the options come from
// the server, which reads them from the programs), the graph, the count of melodies, drawn
// canons with score, sound and downloads, and a list of every canon drawn on this page.
"use strict";

const seite = {
  optionen: null,     // {graph: [...], kanon: [...]} from /api/optionen
  stimmen: 0,         // voices after the leader shown
  graphAbfrage: null, // the query of the graph built last
  kanons: [],         // drawn canons: {startwert, abfrage, dateien}
};

const $ = (id) => document.getElementById(id);

function stimmeHinzufuegen(wert) {
  if (seite.stimmen >= 4) return;
  seite.stimmen += 1;
  const nummer = seite.stimmen + 1;
  const [r, i] = (wert || "").split(":");
  const zeile = document.createElement("div");
  zeile.className = "stimme";
  zeile.innerHTML =
    `<strong>${nummer}. Stimme</strong>` +
    `<label>Rhythmischer Einsatzabstand (0 bis 9) <input type="text" inputmode="numeric" class="r"></label>` +
    `<label>Intervallischer Einsatzabstand (-35 bis 35) <input type="text" inputmode="numeric" class="i"></label>`;
  zeile.querySelector(".r").value = r !== undefined ? r : "";
  zeile.querySelector(".i").value = i !== undefined ? i : "";
  $("stimmen").appendChild(zeile);
}

function stimmeEntfernen() {
  if (seite.stimmen <= 1) return;
  $("stimmen").lastElementChild.remove();
  seite.stimmen -= 1;
}

// One field of an option as its help text describes it: a box for a flag, a text field for a value.
function feldAnlegen(option, ziel) {
  const feld = document.createElement("div");
  feld.className = "feld";
  feld.dataset.feld = option.name;
  const id = "opt-" + option.name;
  const label = document.createElement("label");
  label.htmlFor = id;
  label.innerHTML = "<code></code>";
  label.firstChild.textContent = option.name;
  const eingabe = document.createElement("input");
  eingabe.id = id;
  eingabe.name = option.name;
  eingabe.type = option.wert ? "text" : "checkbox";
  const beschreibung = document.createElement("span");
  beschreibung.className = "beschreibung";
  beschreibung.textContent = option.beschreibung;
  const fehler = document.createElement("span");
  fehler.className = "fehler";
  fehler.id = "fehler-" + option.name;
  feld.append(label, eingabe, beschreibung, fehler);
  ziel.appendChild(feld);
}

function felderAnlegen() {
  const gezeigt = new Set(["stimme"]);
  for (const [liste, ziel] of [[seite.optionen.graph, "graphoptionen"], [seite.optionen.kanon, "kanonoptionen"]]) {
    for (const option of liste) {
      if (gezeigt.has(option.name)) continue;
      gezeigt.add(option.name);
      feldAnlegen(option, $(ziel));
    }
  }
}

// The query of the page's fields: the voices as stimme=R:I, then every option filled in.
function abfrage(mitKanon) {
  const werte = new URLSearchParams();
  for (const zeile of $("stimmen").children) {
    werte.append("stimme", zeile.querySelector(".r").value.trim() + ":" + zeile.querySelector(".i").value.trim());
  }
  const bereiche = mitKanon ? ["graphoptionen", "kanonoptionen"] : ["graphoptionen"];
  for (const bereich of bereiche) {
    for (const eingabe of $(bereich).querySelectorAll("input")) {
      if (eingabe.type === "checkbox" ? eingabe.checked : eingabe.value !== "") {
        werte.append(eingabe.name, eingabe.type === "checkbox" ? "1" : eingabe.value);
      }
    }
  }
  return werte;
}

function felderFuellen(werte) {
  while (seite.stimmen > 0) stimmeEntfernen.call(null, seite.stimmen = Math.max(seite.stimmen, 2));
  $("stimmen").innerHTML = "";
  seite.stimmen = 0;
  for (const stimme of werte.getAll("stimme")) stimmeHinzufuegen(stimme);
  if (seite.stimmen === 0) stimmeHinzufuegen("");
  for (const [name, wert] of werte) {
    const eingabe = $("opt-" + name);
    if (!eingabe) continue;
    if (eingabe.type === "checkbox") eingabe.checked = wert === "1";
    else eingabe.value = wert;
  }
}

function fehlerLoeschen() {
  for (const stelle of document.querySelectorAll(".fehler")) stelle.textContent = "";
}

// A German message from the server at its field, or above the canon when it names none.
function fehlerZeigen(antwort) {
  const stelle = antwort.feld ? $("fehler-" + antwort.feld) : null;
  (stelle || $("meldung")).textContent = antwort.fehler || "Unbekannter Fehler.";
}

async function holen(adresse) {
  let antwort;
  try {
    antwort = await fetch(adresse);
  } catch (fehler) {
    return { ok: false, inhalt: { fehler: "Der Server antwortet nicht." } };
  }
  let inhalt;
  try {
    inhalt = await antwort.json();
  } catch (fehler) {
    inhalt = { fehler: "Die Antwort des Servers ist unverstaendlich (Status " + antwort.status + ")." };
  }
  return { ok: antwort.ok, inhalt };
}

// The score as SVG in the page, without anything in it that could run.
function svgEinsetzen(ziel, text) {
  const dokument = new DOMParser().parseFromString(text, "image/svg+xml");
  const svg = dokument.documentElement;
  if (svg.nodeName !== "svg") return;
  for (const element of svg.querySelectorAll("script, foreignObject")) element.remove();
  for (const element of [svg, ...svg.querySelectorAll("*")]) {
    for (const attribut of [...element.attributes]) {
      if (/^on/i.test(attribut.name) || /^\s*javascript:/i.test(attribut.value)) element.removeAttribute(attribut.name);
    }
  }
  ziel.replaceChildren(document.importNode(svg, true));
}

async function graphBauen() {
  fehlerLoeschen();
  const werte = abfrage(false);
  const text = werte.toString();
  $("graph-ergebnis").hidden = true;
  $("kanon-ziehen").disabled = true;
  seite.graphAbfrage = null;
  $("graph-bauen").disabled = true;
  const stand = setInterval(async () => {
    const f = await holen("/api/fortschritt?" + text);
    if (f.ok && f.inhalt.laeuft) $("fortschritt").textContent = f.inhalt.stand || "Der Graph wird gebaut ...";
  }, 500);
  const antwort = await holen("/api/graph?" + text);
  clearInterval(stand);
  $("fortschritt").textContent = "";
  $("graph-bauen").disabled = false;
  if (!antwort.ok) {
    fehlerZeigen(antwort.inhalt);
    return false;
  }
  $("knoten").textContent = antwort.inhalt.knoten;
  $("kanons16").textContent = antwort.inhalt.kanons_16;
  $("wachstumsrate").textContent = antwort.inhalt.wachstumsrate;
  $("graphbild").replaceChildren();
  $("graph-ergebnis").hidden = false;
  seite.graphAbfrage = text;
  $("kanon-ziehen").disabled = false;
  if (antwort.inhalt.knoten > 0 && antwort.inhalt.knoten <= 300) {
    const bild = await fetch("/api/datei/graphbild?" + text);
    if (bild.ok) svgEinsetzen($("graphbild"), await bild.text());
  }
  anzahlZeigen();
  return true;
}

async function anzahlZeigen() {
  if (seite.graphAbfrage === null) return;
  const antwort = await holen("/api/anzahl?" + abfrage(true).toString());
  $("anzahl").textContent = antwort.ok ? (antwort.inhalt.anzahl || "zu viele zum Zaehlen") : "\u2013";
}

async function kanonZeigen(kanon) {
  $("startwert").textContent = kanon.startwert;
  const partitur = await fetch(kanon.dateien.svg);
  if (partitur.ok) svgEinsetzen($("partitur"), await partitur.text());
  $("klang").src = kanon.dateien.audio;
  for (const verweis of document.querySelectorAll("#downloads a[data-art]")) {
    verweis.href = kanon.dateien[verweis.dataset.art];
  }
  $("verweis").href = "/?" + kanon.abfrage;
  $("kanon").hidden = false;
  history.replaceState(null, "", "/?" + kanon.abfrage);
}

function inListeAufnehmen(kanon) {
  seite.kanons.push(kanon);
  const eintrag = document.createElement("li");
  const verweis = document.createElement("a");
  verweis.href = "/?" + kanon.abfrage;
  verweis.textContent = "Startwert " + kanon.startwert;
  const knopf = document.createElement("button");
  knopf.type = "button";
  knopf.textContent = "Zeigen";
  knopf.addEventListener("click", () => kanonZeigen(kanon));
  eintrag.append(verweis, knopf);
  $("kanonliste").appendChild(eintrag);
}

async function kanonZiehen() {
  fehlerLoeschen();
  $("kanon-ziehen").disabled = true;
  const antwort = await holen("/api/kanon?" + abfrage(true).toString());
  $("kanon-ziehen").disabled = false;
  if (!antwort.ok) {
    fehlerZeigen(antwort.inhalt);
    return;
  }
  const dateien = antwort.inhalt.dateien;
  const kanon = { startwert: antwort.inhalt.startwert, dateien, abfrage: dateien.svg.split("?")[1] };
  if (antwort.inhalt.anzahl) $("anzahl").textContent = antwort.inhalt.anzahl;
  inListeAufnehmen(kanon);
  await kanonZeigen(kanon);
}

async function anfangen() {
  const antwort = await holen("/api/optionen");
  if (!antwort.ok) {
    fehlerZeigen(antwort.inhalt);
    return;
  }
  seite.optionen = antwort.inhalt;
  felderAnlegen();
  const werte = new URLSearchParams(location.search);
  felderFuellen(werte.has("stimme") ? werte : new URLSearchParams("stimme=2:4&stimme=4:-7"));
  $("stimme-dazu").addEventListener("click", () => stimmeHinzufuegen(""));
  $("stimme-weg").addEventListener("click", stimmeEntfernen);
  $("graph-bauen").addEventListener("click", graphBauen);
  $("kanon-ziehen").addEventListener("click", kanonZiehen);
  $("kanonoptionen").addEventListener("change", anzahlZeigen);
  if (werte.has("stimme") && (await graphBauen()) && werte.has("startwert")) await kanonZiehen();
}

anfangen();
