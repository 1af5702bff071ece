"""The server kanonweb as a child of a test: started on a free port of the loopback with a
temporary folder of its own as TMPDIR, its address read from its first line, ended with SIGTERM."""

import os
import shutil
import signal
import subprocess
import tempfile
import urllib.error
import urllib.request


class KanonwebLauf:
    def __init__(self, programm, *argumente):
        self.tmp = tempfile.mkdtemp(prefix="kanonweb_tmp_")
        umgebung = dict(os.environ, TMPDIR=self.tmp)
        self.prozess = subprocess.Popen([programm, "--port", "0", *argumente], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=umgebung, text=True)
        zeile = self.prozess.stdout.readline()
        if not zeile.startswith("Kanon im Browser: http://"):
            raise RuntimeError("kanonweb meldet keine Adresse: " + zeile + self.prozess.stderr.read())
        self.adresse = zeile.split(": ", 1)[1].strip().rstrip("/")

    def holen(self, pfad):
        """Status and body of GET pfad (an answer of any status)."""
        try:
            with urllib.request.urlopen(self.adresse + pfad, timeout=120) as antwort:
                return antwort.status, antwort.read()
        except urllib.error.HTTPError as fehler:
            return fehler.code, fehler.read()

    def reste(self):
        """What is left in the server's temporary folder."""
        return os.listdir(self.tmp)

    def spitzenspeicher_kib(self):
        with open("/proc/%d/status" % self.prozess.pid) as status:
            for zeile in status:
                if zeile.startswith("VmHWM:"):
                    return int(zeile.split()[1])
        return 0

    def beenden(self):
        self.prozess.send_signal(signal.SIGTERM)
        status = self.prozess.wait(timeout=60)
        shutil.rmtree(self.tmp, ignore_errors=True)
        return status

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.prozess.poll() is None:
            self.beenden()


def flac_abtastungen(daten):
    """Sample rate and number of samples from a FLAC file's STREAMINFO."""
    if daten[:4] != b"fLaC":
        raise ValueError("keine FLAC-Datei")
    feld = int.from_bytes(daten[18:26], "big")
    return feld >> 44, feld & ((1 << 36) - 1)
