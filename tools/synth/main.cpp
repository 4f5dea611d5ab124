// sniper_synth: renders every game sound into a folder (content/audio), with its README.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/synth/sound_bank.h"
#include "tools/synth/wav_writer.h"

int main(int argc, char** argv) {
    CLI::App cli{"Renders the game's sounds to WAV files", "sniper_synth"};
    std::string out = "content/audio";
    cli.add_option("--out", out, "folder to write the .wav files and README.md into");
    // Returns from main on a bad option or a help request, before any folder is made.
    CLI11_PARSE(cli, argc, argv);

    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "sniper_synth: cannot create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    for (const synth::Sound& sound : synth::AllSounds()) {
        const std::string path = out + "/" + sound.name + ".wav";
        // The first failed write ends the run with status 1; sounds written before it stay on
        // disk.
        if (!synth::WriteFile(path, synth::EncodeWav(sound.render()))) {
            std::fprintf(stderr, "sniper_synth: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Written last, so a run that fails on a sound leaves any earlier README as it was.
    const std::string readme = synth::ReadmeText();
    if (!synth::WriteFile(out + "/README.md", std::vector<uint8_t>(readme.begin(), readme.end()))) {
        std::fprintf(stderr, "sniper_synth: cannot write %s/README.md\n", out.c_str());
        return 1;
    }
    return 0;
}
