# Installs the Debian packages that building, composing and testing need, when they are missing.
# Sourced by scripts/compose and scripts/test; works as root or through sudo.

als_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# benoetige PAKET...: installs every named package that dpkg does not know as installed.
benoetige() {
  local fehlend=()
  local paket
  for paket in "$@"; do
    dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$paket")
  done
  [ ${#fehlend[@]} -eq 0 ] && return 0
  echo "Installiere: ${fehlend[*]}"
  als_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  als_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${fehlend[@]}"
}

benoetige_bauwerkzeuge() {
  benoetige g++ make cmake libgtest-dev googletest libgmp-dev libcpp-httplib-dev nlohmann-json3-dev
}

benoetige_lilypond() {
  benoetige lilypond
}

# The web server's helpers: fluidsynth renders lilypond's MIDI with Debian's General MIDI
# soundfont, Graphviz draws the graph's picture.
benoetige_klang() {
  benoetige fluidsynth fluid-soundfont-gm graphviz
}

# The browser tests: Debian's chromium, headless, driven by selenium through chromium-driver.
benoetige_browser() {
  benoetige chromium chromium-driver python3-selenium
}

# The programs that the tests prove the other output formats with: Graphviz draws the graph's
# picture, MuseScore opens the MusicXML score, xmllint checks that it is well formed.
benoetige_pruefprogramme() {
  benoetige graphviz musescore3 libxml2-utils
}

# clang-format for the layout check of the sources, git to list them.
benoetige_formatierer() {
  benoetige clang-format git
}

# clang with libFuzzer and the sanitizer runtimes of the same major version, for the fuzz targets.
benoetige_fuzzwerkzeuge() {
  benoetige clang
  local version
  version=$(clang -dumpversion | cut -d. -f1)
  benoetige "libclang-rt-$version-dev"
}
