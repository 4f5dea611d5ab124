// Clips as content: a WAV file under audio/ loads through the asset store, and a broken one is a
// content error that names the file and the reason.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/register_audio_components.h"
#include "engine/data/asset_store.h"
#include "engine/data/component_registry.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(AudioAssetTest, WavFilesLoadAsClipsAndBadOnesAreContentErrors) {
    engine::RegisterAudioComponents(engine::ComponentRegistry::Global());
    TempDir content;
    std::filesystem::create_directories(content.Path() / "audio");
    // 16-bit mono at 48 kHz, two samples.
    const std::string wav(
        "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\xbb\0\0\0\x77\x01\0\x02\0\x10\0"
        "data\x04\0\0\0\0\x40\0\xc0",
        48);
    std::ofstream(content.Path() / "audio/click.wav", std::ios::binary) << wav;
    std::ofstream(content.Path() / "audio/broken.wav", std::ios::binary) << wav.substr(0, 30);
    EXPECT_EQ(engine::AssetStore::ContentFolderType("audio"), std::type_index(typeid(engine::AudioClip)));

    engine::AssetStore store(content.Path());
    engine::ContentErrors errors;
    engine::AssetRef<engine::AudioClip> clip = store.Load<engine::AudioClip>("audio/click.wav", errors);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(clip->Frames(), 2u);
    EXPECT_FLOAT_EQ(clip->Samples()[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[1], -0.5f);

    EXPECT_FALSE(store.Load<engine::AudioClip>("audio/broken.wav", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "audio/broken.wav");
    EXPECT_NE(errors[0].message.find("format chunk is truncated"), std::string::npos) << errors[0].message;
}

}  // namespace
}  // namespace sniper::testing
