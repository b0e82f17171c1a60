// The asset generator: writes every picture, sheet and sound the game loads.
//
//   assetgen --out <folder> [--jobs N]
//
// Everything is generated into a sibling folder first and moved into place
// only when all of it was made, so a failed run leaves nothing half-written;
// ".complete" is written last. A contact sheet of all creatures goes next to
// the folder, for people to look at.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/assetgen/creature_sheets.h"
#include "tools/assetgen/evolution_assets.h"
#include "tools/assetgen/food_art.h"
#include "tools/assetgen/misc_art.h"
#include "tools/assetgen/battle_art.h"
#include "tools/assetgen/sound.h"
#include "tools/assetgen/ui_art.h"
#include "tools/assetgen/people_art.h"
#include "tools/assetgen/world_art.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

constexpr const char* kFolders[] = {"imageSheets",      "MISCimages",   "buttons", "colorButtons", "colorBackrounds",
                                    "colorBackgrounds", "zindleSelect", "eggs",    "food",         "sounds",
                                    "map",              "white"};

// Runs every job; returns the failures, one line each, in job order.
std::vector<std::string> runJobs(const JobList& jobs, const AssetTree& tree, unsigned threads) {
  std::vector<std::string> errors(jobs.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      try {
        jobs[i].run(tree);
      } catch (const std::exception& e) {
        errors[i] = std::string("cannot make ") + jobs[i].name + ": " + e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  std::vector<std::string> out;
  for (auto& e : errors)
    if (!e.empty()) out.push_back(e);
  return out;
}

int usage() {
  std::fprintf(stderr, "usage: assetgen --out <folder> [--jobs N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outArg;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      outArg = argv[++i];
    } else if (arg == "--jobs" && i + 1 < argc) {
      try {
        threads = static_cast<unsigned>(std::max(1, std::stoi(argv[++i])));
      } catch (const std::exception&) {
        return usage();
      }
    } else {
      return usage();
    }
  }
  if (outArg.empty()) return usage();

  const auto started = std::chrono::steady_clock::now();
  std::error_code ec;
  const fs::path out = fs::absolute(outArg, ec).lexically_normal();
  const fs::path parent = out.parent_path();
  const fs::path partial = parent / (out.filename().string() + ".partial");
  auto fail = [&](const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    fs::remove_all(partial, ec);
    return 1;
  };

  // The stamp goes first, so that an interrupted run is run again.
  fs::remove(out / ".complete", ec);
  fs::remove_all(partial, ec);
  for (const char* folder : kFolders) {
    fs::create_directories(partial / folder, ec);
    if (ec) return fail("cannot create " + (partial / folder).string() + ": " + ec.message());
  }

  JobList jobs;
  addCreatureJobs(jobs);
  addFoodJobs(jobs);
  addMiscJobs(jobs);
  addBattleJobs(jobs);
  addThemeJobs(jobs);
  addSoundJobs(jobs);
  addWorldJobs(jobs);
  addEvolutionJobs(jobs);
  addPeopleJobs(jobs);
  // The contact sheet lives beside the asset folder, not in it.
  const AssetTree beside(parent);
  jobs.push_back({"assets-contact-sheet.png",
                  [&beside](const AssetTree&) { beside.writePng("assets-contact-sheet.png", buildContactSheet()); }});

  const std::vector<std::string> errors = runJobs(jobs, AssetTree(partial), threads);
  if (!errors.empty()) {
    for (const auto& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    return fail("stopped: " + std::to_string(errors.size()) + " asset(s) could not be made");
  }

  // Swap the new tree in.
  const fs::path old = parent / (out.filename().string() + ".old");
  fs::remove_all(old, ec);
  if (fs::exists(out)) {
    fs::rename(out, old, ec);
    if (ec) return fail("cannot move the old " + out.string() + " aside: " + ec.message());
  }
  fs::rename(partial, out, ec);
  if (ec) return fail("cannot move " + partial.string() + " into place: " + ec.message());
  fs::remove_all(old, ec);
  try {
    AssetTree(out).writeText(".complete", "ok\n");
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("assetgen: %zu assets written to %s in %.1f s\n", jobs.size(), out.string().c_str(), seconds);
  return 0;
}
