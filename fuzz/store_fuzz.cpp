// The save stores' loader, as a start runs it: the input becomes a store's
// file (or its .bak, or something that is no file at all), the three stores
// are loaded, every typed reader and the arithmetic on stored counters run,
// and each store is written back. Afterwards every store's file must decode
// to exactly what the store holds in memory.
//
// Input: a first line of words saying where the rest goes, then the bytes.
//   which store:  general | misc | main (the default) | all
//   bak           the bytes become "<name>.bak" and the file itself is damaged
//   padded        the bytes are followed by spaces to just over 1 MiB
//   pipe | folder a named pipe or a folder takes the file's place
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "care/feeding_rules.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"
#include "engine/storage/storage.h"
#include "save/save.h"
#include "save/store_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() { return fuzz::scratchFolder("store"); }


struct Placement {
  bool general = false, misc = false, main = false;
  bool bak = false, padded = false, pipe = false, folder = false;
};

Placement placementOf(std::string_view header) {
  Placement p;
  std::istringstream words{std::string(header)};
  for (std::string word; words >> word;) {
    if (word == "general") p.general = true;
    if (word == "misc") p.misc = true;
    if (word == "main") p.main = true;
    if (word == "all") p.general = p.misc = p.main = true;
    if (word == "bak") p.bak = true;
    if (word == "padded") p.padded = true;
    if (word == "pipe") p.pipe = true;
    if (word == "folder") p.folder = true;
  }
  if (!p.general && !p.misc && !p.main) p.main = true;
  return p;
}

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void place(const fs::path& file, const Placement& p, std::string_view content) {
  std::string bytes(content);
  if (p.padded) bytes.append(engine::storage::kMaxFileBytes + 1, ' ');
  const fs::path target = p.bak ? engine::storage::backupPathFor(file) : file;
  if (p.bak) writeBytes(file, "[");
  if (p.pipe) {
    ::mkfifo(target.c_str(), 0644);
  } else if (p.folder) {
    fs::create_directory(target);
  } else {
    writeBytes(target, bytes);
  }
}

void exerciseReaders() {
  volatile std::int64_t sink = 0;
  for (int slot = 1; slot <= save::kSlotCount; ++slot) {
    for (const save::SlotKeyTable* keys :
         {&save::speciesKeys, &save::levelKeys, &save::expKeys, &save::hungerKeys, &save::happinessKeys,
          &save::poopKeys, &save::pizzaCountKeys, &save::appleCountKeys, &save::sickKeys}) {
      sink = sink + save::slotInt((*keys)[slot], 0) + static_cast<std::int64_t>(save::slotString((*keys)[slot], "").size());
    }
    sink = sink + save::storedHealth(slot);
  }
  sink = sink + save::currentSlot() + static_cast<std::int64_t>(save::currentSpecies().size());
  sink = sink + save::currentSlotInt(save::levelKeys, 0) + save::slotBool("sound", true);
  for (int i = 0; i <= 62; ++i) {
    sink = sink + save::generalInt(i, 0) + save::generalIsTrue(i) + save::miscInt(i, 0) + save::miscIsTrue(i);
    sink = sink + static_cast<std::int64_t>(save::miscString(i, "").size());
    sink = sink + save::getNewSaveArray2(i, 1).is_null() + save::getNewSaveArray2(i, "x").is_null();
  }
  (void)sink;
}

// What the care tick, feeding and the away step do with stored numbers.
void exerciseArithmetic() {
  const care::FeedingValues before{save::currentSlotInt(save::hungerKeys, 0), save::currentSlotInt(save::happinessKeys, 0),
                                   save::currentSlotInt(save::pizzaCountKeys, 0), save::currentSlotInt(save::sickKeys, 0)};
  for (const care::Food food : {care::Food::Apple, care::Food::Pizza, care::Food::Nothing}) {
    (void)care::feedingOutcome(food, before);
  }
  const int slot = save::currentSlot();
  save::setSaveArray(save::poopKeys[slot], save::saturatingAdd(save::slotInt(save::poopKeys[slot], 0), 1));
  save::setSaveArray(save::sickKeys[slot], save::saturatingAdd(save::slotInt(save::sickKeys[slot], 0), 1));
  save::setSaveArray(save::levelKeys[slot], save::saturatingAdd(save::currentSlotInt(save::levelKeys, 1), 1));
  const double away = save::secondsBetween(1'700'000'000, save::generalInt64(23, 1'700'000'000));
  save::setNewNewSaveArray(23, away >= 0 ? std::int64_t{1'700'000'000} : std::int64_t{0});
  save::setNewSaveArray(save::healthIndexBySlot[slot], save::kFullHealth);
}

// The file must hold exactly what the store holds.
void checkStoreFile(const char* name, save::detail::JsonForm form, const save::Value& inMemory) {
  const fs::path file = scratch() / name;
  std::string why;
  const auto text = engine::storage::readFile(file, &why);
  if (!text) {
    std::fprintf(stderr, "%s cannot be read after the load: %s\n", name, why.c_str());
    std::abort();
  }
  const auto decoded = save::detail::decodeStoreText(*text, form, &why);
  if (!decoded || *decoded != inMemory) {
    std::fprintf(stderr, "%s does not hold the store after the load (%s)\n", name, decoded ? "differs" : why.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setConsoleEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [header, content] = fuzz::splitInput(data, size);
  const Placement p = placementOf(header);

  fuzz::emptyFolder(scratch());
  if (p.general) place(scratch() / save::newNewFile, p, content);
  if (p.misc) place(scratch() / save::newSaveFile, p, content);
  if (p.main) place(scratch() / save::saveFile, p, content);

  save::loadStores(scratch());
  exerciseReaders();
  exerciseArithmetic();
  save::setSaveArray("fuzzWriteBack", true);

  using save::detail::JsonForm;
  checkStoreFile(save::newNewFile.data(), JsonForm::Array, save::newNewSaveArray());
  checkStoreFile(save::newSaveFile.data(), JsonForm::Array, save::newSaveArray());
  checkStoreFile(save::saveFile.data(), JsonForm::Object, save::saveArray());
  save::resetStores();
  return 0;
}
