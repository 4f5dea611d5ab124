/*
 * Turns set-up and mission calls into small JSON objects stamped with the world's real time and
 * passes them to Append. Append logs each line, keeps it in a short in-memory history and adds it
 * to a file if the world has a data folder. File trouble costs only the file entry, since log and
 * history come first.
 */
#include "engine/services/publisher_sdk.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace engine {

PublisherSdk& PublisherSdk::Get() {
    return World::Current().Statics<PublisherSdk>();
}

void PublisherSdk::Append(std::string line) {
    Log::Info("Analytics: {}", line);
    // At 16 lines the oldest is dropped before the new one is added, so the history never exceeds
    // the limit.
    if (lines_.size() == kRecentLines) lines_.erase(lines_.begin());
    lines_.push_back(line);
    const auto& dataDir = World::Current().Options().dataDir;
    if (dataDir.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    std::ofstream file(dataDir / "analytics.jsonl", std::ios::app);
    if (!file) {
        Log::Warning("Analytics: cannot write {}", (dataDir / "analytics.jsonl").string());
        return;
    }
    file << line << '\n';
    // Hands the line to the system at once.
    file.flush();
}

void PublisherSdk::Initialize() {
    initialized_ = true;
    nlohmann::ordered_json event{{"event", "initialize"}, {"time", World::Current().GetClock().realTime}};
    Append(event.dump());
}

void PublisherSdk::MissionStarted(int level) {
    nlohmann::ordered_json event{
        {"event", "mission_started"}, {"level", level}, {"time", World::Current().GetClock().realTime}};
    Append(event.dump());
}

void PublisherSdk::MissionCompleted() {
    nlohmann::ordered_json event{{"event", "mission_completed"},
                                 {"time", World::Current().GetClock().realTime}};
    Append(event.dump());
}

void PublisherSdk::MissionFailed() {
    nlohmann::ordered_json event{{"event", "mission_failed"}, {"time", World::Current().GetClock().realTime}};
    Append(event.dump());
}

}  // namespace engine
