// The working folder of a fuzz target: a fresh temporary folder, so that the files a target
// writes never land in the repository. It is removed with its contents when the fuzzer ends.
#pragma once

// Creates "/tmp/<name>_XXXXXX" and makes it the working folder; aborts when that fails.
void arbeitsordner_betreten(const char* name);
