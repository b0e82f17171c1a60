// Building the species catalogue, as every pet-screen build does. It must stay
// well under 5 ms so the build (and the rebuild after the world) never stalls
// a frame.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "species/catalogue.h"
#include "species/lookups.h"
#include "species/sheet_registry.h"

namespace {

void loadModulesQuietly() {
  static const bool loaded = [] {
    engine::setConsoleEcho(false);
    species::loadSheetModulesFrom(VOXA_DEFAULT_ASSET_DIR);
    return true;
  }();
  (void)loaded;
}

// The whole catalogue step of a pet-screen build: layout tables, key lists,
// grid layouts, every sequence list (poses looked up in the modules) and the
// stat records.
void BM_BuildCatalogueForPetScreen(benchmark::State& state) {
  loadModulesQuietly();
  for (auto _ : state) {
    species::buildCatalogueForPetScreen();
    benchmark::DoNotOptimize(species::catalogue().sequenceData.size());
  }
}
BENCHMARK(BM_BuildCatalogueForPetScreen)->Unit(benchmark::kMicrosecond);

void BM_BuildSpeciesTables(benchmark::State& state) {
  loadModulesQuietly();
  for (auto _ : state) {
    species::buildSpeciesTables();
    benchmark::DoNotOptimize(species::catalogue().sequenceData.size());
  }
}
BENCHMARK(BM_BuildSpeciesTables)->Unit(benchmark::kMicrosecond);

// One lookup of each kind by key, as a sprite build makes them.
void BM_LookupsByKey(benchmark::State& state) {
  loadModulesQuietly();
  species::buildCatalogueForPetScreen();
  for (auto _ : state) {
    benchmark::DoNotOptimize(species::sheetPathFor("umbrochrom"));
    benchmark::DoNotOptimize(&species::sheetOptionsFor("umbrochrom"));
    benchmark::DoNotOptimize(&species::sequenceDataFor("umbrochrom"));
    benchmark::DoNotOptimize(&species::baseStatsFor("umbrochrom"));
  }
}
BENCHMARK(BM_LookupsByKey);

}  // namespace

BENCHMARK_MAIN();
