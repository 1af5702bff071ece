// What an audio file holds, read from its header alone: WAV (RIFF with "fmt " and "data") and
// FLAC (its STREAMINFO block), for the tests of the rendered sound.
#pragma once

#include <string>

struct klangangaben {
    std::string format; // "wav" or "flac"
    long abtastrate = 0;
    int kanaele = 0;
    double sekunden = 0; // samples per channel over the sample rate
};

// Reads the header of `bytes`; false with `fehler` saying what is wrong when it is neither a
// complete WAV nor a FLAC file.
bool klangangaben_lesen(const std::string& bytes, klangangaben& angaben, std::string& fehler);
