// The atomic save layer: replace, keep .bak, skip unchanged bytes, survive a
// write that fails half-way, owner-only files, moving a damaged file aside.
#include "engine/storage/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "tests/save/save_fixture.h"

namespace {

using namespace savetest;
namespace storage = engine::storage;

// Runs the atomic writer, the reader and the move-aside helper on files under the fixture's docs
// folder, then looks at the disk itself: contents, .bak, temp names, inode and mode bits. A
// typical test writes through storage, reads back with readText and compares the write counters.
// Those counters and the injected write fault are shared state outside the test object. Several
// tests expect exact counts without a reset of their own, so they rely on counting from zero when
// they start.
class StorageTest : public SaveTest {
 protected:
  fs::path file() const { return docs / "data.txt"; }
};

TEST_F(StorageTest, ReplacesTheFileAndKeepsThePreviousCopyAsBak) {
  ASSERT_TRUE(storage::writeFileAtomically(file(), "first"));
  EXPECT_EQ(readText(file()), "first");
  EXPECT_FALSE(fs::exists(docs / "data.txt.bak")) << "a new file has no earlier copy";

  ASSERT_TRUE(storage::writeFileAtomically(file(), "second"));
  EXPECT_EQ(readText(file()), "second");
  EXPECT_EQ(readText(docs / "data.txt.bak"), "first");

  ASSERT_TRUE(storage::writeFileAtomically(file(), "third"));
  EXPECT_EQ(readText(file()), "third");
  EXPECT_EQ(readText(docs / "data.txt.bak"), "second");

  EXPECT_FALSE(fs::exists(docs / "data.txt.tmp"));
  EXPECT_FALSE(fs::exists(docs / "data.txt.bak.tmp"));
  // Three calls count as three writes, so making the .bak copies along the way adds nothing to the
  // counter.
  EXPECT_EQ(storage::writeStats().written, 3u);
}

TEST_F(StorageTest, EqualBytesSkipTheDisk) {
  ASSERT_TRUE(storage::writeFileAtomically(file(), "same"));
  // The detour through "older" leaves the file and its .bak with different bytes. If the last
  // write were not skipped, .bak would turn from "older" into "same" and the check below would
  // catch it.
  ASSERT_TRUE(storage::writeFileAtomically(file(), "older"));
  ASSERT_TRUE(storage::writeFileAtomically(file(), "same"));
  const ino_t before = inodeOf(file());
  // Drops the three setup writes from the counters, so the final call alone must account for 0
  // written and 1 skipped.
  storage::resetWriteStats();

  ASSERT_TRUE(storage::writeFileAtomically(file(), "same"));

  EXPECT_EQ(inodeOf(file()), before) << "an unchanged write must not replace the file";
  EXPECT_EQ(readText(docs / "data.txt.bak"), "older") << "nor turn .bak into a copy of itself";
  EXPECT_EQ(storage::writeStats().written, 0u);
  EXPECT_EQ(storage::writeStats().skippedUnchanged, 1u);
}

TEST_F(StorageTest, AWriteThatFailsHalfWayLeavesOldFileAndBakWhole) {
  const std::string oldBytes = "{\"level\":3,\"zindle\":\"embrik\"}";
  const std::string newBytes = "{\"level\":4,\"zindle\":\"embrik\",\"extra\":\"padding\"}";
  // newBytes is 47 bytes long, so the write is stopped after 0, 1, 23 and 46 bytes: before
  // anything, just after the start, in the middle and one byte short of complete.
  for (std::size_t failAfter : {std::size_t{0}, std::size_t{1}, newBytes.size() / 2,
                                newBytes.size() - 1}) {
    SCOPED_TRACE("fail after " + std::to_string(failAfter) + " bytes");
    // The fault of the previous round is still set here and would make the two setup writes fail.
    // Those writes then rebuild the same start each round, with oldBytes in the file and "earlier"
    // in .bak.
    storage::setWriteFaultForTesting(std::nullopt);
    ASSERT_TRUE(storage::writeFileAtomically(file(), "earlier"));
    ASSERT_TRUE(storage::writeFileAtomically(file(), oldBytes));

    storage::setWriteFaultForTesting(failAfter);
    std::string error;
    EXPECT_FALSE(storage::writeFileAtomically(file(), newBytes, &error));
    EXPECT_FALSE(error.empty());

    EXPECT_EQ(readText(file()), oldBytes);
    EXPECT_EQ(readText(docs / "data.txt.bak"), "earlier");
    EXPECT_FALSE(fs::exists(docs / "data.txt.tmp")) << "no half-written copy is left behind";
  }
  storage::setWriteFaultForTesting(std::nullopt);
  // The same bytes go through once the fault is cleared, so the failed attempts leave nothing
  // behind that blocks a later write.
  EXPECT_TRUE(storage::writeFileAtomically(file(), newBytes));
  EXPECT_EQ(readText(file()), newBytes);
}

TEST_F(StorageTest, ALeftoverTempFileFromACrashDoesNotGetInTheWay) {
  ASSERT_TRUE(storage::writeFileAtomically(file(), "good"));
  writeText(docs / "data.txt.tmp", "half-writ");
  writeText(docs / "data.txt.bak.tmp", "junk");

  ASSERT_TRUE(storage::writeFileAtomically(file(), "better"));
  EXPECT_EQ(readText(file()), "better");
  // Finding "good" here shows that .bak comes from the file being replaced and not from the "junk"
  // left under its temp name.
  EXPECT_EQ(readText(docs / "data.txt.bak"), "good");
}

// A pipe or a link left under the temp file's name would block the write
// or send the bytes elsewhere: the write replaces them instead.
TEST_F(StorageTest, APipeOrALinkAsTheTempFileIsReplacedNotWrittenThrough) {
  const fs::path elsewhere = docs / "elsewhere.txt";
  writeText(elsewhere, "untouched");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  for (const Case& c : {Case{"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
                        Case{"link", [&](const fs::path& p) { fs::create_symlink(elsewhere, p); }}}) {
    SCOPED_TRACE(c.name);
    // Both mkfifo and create_symlink fail if the name is taken, so it is cleared first. Removing a
    // name that doesn't exist is no error for fs::remove.
    fs::remove(docs / "data.txt.tmp");
    c.make(docs / "data.txt.tmp");
    ASSERT_TRUE(storage::writeFileAtomically(file(), std::string("new from ") + c.name));
    EXPECT_EQ(readText(file()), std::string("new from ") + c.name);
    // symlink_status looks at the name itself without following it. A plain status check would
    // also accept a link that points to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
  }
  EXPECT_EQ(readText(elsewhere), "untouched");
}

TEST_F(StorageTest, OwnerOnlyFilesAndTheirBakAreMode0600) {
  const storage::WriteOptions secret{.ownerOnly = true};
  // Even a leftover temp file with open permissions must not pass them on.
  writeText(docs / "secret.json.tmp", "x");
  ::chmod((docs / "secret.json.tmp").c_str(), 0666);
  ASSERT_TRUE(storage::writeFileAtomically(docs / "secret.json", "k1", nullptr, secret));
  // The bytes must differ from "k1", or the write would be skipped as unchanged and there would be
  // no .bak to check.
  ASSERT_TRUE(storage::writeFileAtomically(docs / "secret.json", "k2", nullptr, secret));

  for (const char* name : {"secret.json", "secret.json.bak"}) {
    struct stat st {};
    ASSERT_EQ(::stat((docs / name).c_str(), &st), 0) << name;
    // The mask strips the file type bits from st_mode, leaving just the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

TEST_F(StorageTest, WritingIntoAMissingFolderFailsWithAReason) {
  std::string error;
  EXPECT_FALSE(storage::writeFileAtomically(docs / "no-such-folder" / "f.txt", "x", &error));
  // The missing folder is not created on the way; the reason has to name it so the caller can tell
  // which path failed.
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  EXPECT_EQ(storage::writeStats().failed, 1u);
}

TEST_F(StorageTest, ReadFileAndExists) {
  EXPECT_FALSE(storage::readFile(file()).has_value());
  EXPECT_FALSE(storage::exists(file()));
  EXPECT_FALSE(storage::readFile(docs.path()).has_value()) << "a folder is no file";
  // The explicit length of 3 keeps the zero byte and the "b"; built from the bare literal, the
  // string would end after "a".
  writeText(file(), std::string("a\0b", 3));
  EXPECT_TRUE(storage::exists(file()));
  EXPECT_EQ(storage::readFile(file()), std::string("a\0b", 3));

  // Only regular files of at most the limit, each refused with a reason and
  // at once (a pipe with no writer would otherwise wait forever).
  std::string why;
  ASSERT_EQ(::mkfifo((docs / "pipe").c_str(), 0644), 0);
  EXPECT_FALSE(storage::readFile(docs / "pipe", &why).has_value());
  EXPECT_EQ(why, "is no regular file");
  EXPECT_FALSE(storage::readFile(docs.path(), &why).has_value());
  EXPECT_EQ(why, "is no regular file");
  writeText(file(), std::string(storage::kMaxFileBytes, 'x'));
  EXPECT_EQ(storage::readFile(file(), &why)->size(), storage::kMaxFileBytes) << "the limit itself is taken";
  writeText(file(), std::string(storage::kMaxFileBytes + 1, 'x'));
  EXPECT_FALSE(storage::readFile(file(), &why).has_value());
  EXPECT_EQ(why, "is larger than 1048576 bytes");
  // The third argument replaces the default limit, so the file of 1048577 bytes that was just
  // refused is now read whole.
  EXPECT_EQ(storage::readFile(file(), &why, 2 * storage::kMaxFileBytes)->size(), storage::kMaxFileBytes + 1);
  EXPECT_FALSE(storage::readFile(docs / "missing", &why).has_value());
  EXPECT_EQ(why, "missing");
}

TEST_F(StorageTest, MoveAsideKeepsEveryDamagedCopy) {
  // Taken once and used for both moves, so the second one meets a name that already exists and has
  // to choose another instead of overwriting the first copy.
  const std::string suffix = storage::corruptSuffix();
  EXPECT_EQ(suffix.rfind("corrupt-", 0), 0u) << suffix;

  writeText(file(), "bad one");
  const auto first = storage::moveAside(file(), suffix);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->filename().string(), "data.txt." + suffix);
  EXPECT_FALSE(fs::exists(file()));

  writeText(file(), "bad two");
  const auto second = storage::moveAside(file(), suffix);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*first, *second);
  EXPECT_EQ(readText(*first), "bad one");
  EXPECT_EQ(readText(*second), "bad two");

  EXPECT_FALSE(storage::moveAside(docs / "missing.txt", suffix).has_value());
}

}  // namespace
