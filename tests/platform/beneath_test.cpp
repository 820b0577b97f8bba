// Opening beneath a folder: the kernel's way and the walk give the same
// answer for every kind of link, loop and special file, and nothing
// outside the folder is ever opened or created.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>

#include "platform/beneath.h"
#include "support/harness.h"

namespace platform {

// Both users of these names rely on plain words: PrintTo for failure messages and the suite below
// for test names, where GoogleTest accepts letters, digits and underscores but no spaces or
// punctuation.
const char* WayName(BeneathWay way) {
  return way == BeneathWay::Kernel ? "Kernel" : "Walk";
}

// The way by its name in test listings, not as a raw byte.
void PrintTo(BeneathWay way, std::ostream* out) {
  *out << WayName(way);
}

}  // namespace platform

namespace {

namespace fs = std::filesystem;
using platform::BeneathWay;
using platform::OpenFailure;

// A fresh tree for each test: "issue" is the root handed to OpenRoot, and "outside" lies next to
// it, one step up, as the place no path may reach.
struct Folder {
  test::ScratchDir scratch;
  // Built from scratch, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::string issue = scratch / "issue";

  Folder() {
    scratch.Write("outside/secret", "secret");
    scratch.Write("issue/DAT/A.DAT", "a");
    scratch.Write("issue/GFX/B.PCX", "b");
    // A relative target counts from the folder holding the link. From DAT, "../GFX/B.PCX" climbs
    // to issue and stays inside, while "../../outside/secret" climbs one step further and leaves.
    Link("../GFX/B.PCX", "DAT/IN.DAT");
    Link("../../outside/secret", "DAT/OUT.DAT");
    Link(scratch / "outside/secret", "DAT/ABS.DAT");
    Link("../outside", "LINKDIR");
    Link("GFX", "INDIR");
    // The two links name each other, so following either never arrives at a file.
    Link("LOOP2", "DAT/LOOP1");
    Link("LOOP1", "DAT/LOOP2");
    Link("/dev/null", "DAT/NULL");
    Link("/proc/self/fd/0", "DAT/MAGIC");
    // Neither target exists yet. Opening through these links with O_CREAT would make the file
    // where the link points: outside for DANGLE, in GFX for DANGLEIN.
    Link("../../outside/new", "DAT/DANGLE");
    Link("../GFX/NEW.PCX", "DAT/DANGLEIN");
    // Nobody holds the other end, so a plain blocking open of this FIFO would hang the test
    // instead of failing it.
    mkfifo((issue + "/DAT/FIFO").c_str(), 0644);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = issue + "/DAT/SOCK";
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding is what makes the socket's name in the folder, and the name remains after the
    // descriptor is closed.
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    close(sock);
  }
  void Link(const std::string& target, const std::string& name) const {
    // The target is stored as text and need not exist, which the loop and the dangling links
    // depend on.
    fs::create_symlink(target, issue + "/" + name);
  }
};

// A null content means that the open must fail; an empty string means that it must succeed and
// give an empty file.
struct Case {
  const char* path;
  int flags;
  OpenFailure failure;
  const char* content;  // what the opened file holds
};

// One read of at most 64 bytes is enough for the one-letter files here. A failed read and an empty
// file both give "".
std::string ReadAll(int fd) {
  char buffer[64];
  ssize_t got = read(fd, buffer, sizeof buffer);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
}

class Beneath : public testing::TestWithParam<BeneathWay> {};

TEST_P(Beneath, StaysInsideAndNeverWaits) {
  Folder folder;
  platform::BeneathFd root = platform::OpenRoot(folder.issue);
  ASSERT_TRUE(root);
  // A loop counts as LeadsOutside, and so does a link that stays inside when O_NOFOLLOW forbids
  // following it. A missing folder (NODIR/X) is NotFound, but a file used as a folder
  // (DAT/A.DAT/X) is PathNotFound.
  const Case cases[] = {
      {"DAT/A.DAT", O_RDONLY, OpenFailure::None, "a"},
      {"DAT/IN.DAT", O_RDONLY, OpenFailure::None, "b"},  // a link that stays inside
      {"INDIR/B.PCX", O_RDONLY, OpenFailure::None, "b"},
      {"DAT/../GFX/B.PCX", O_RDONLY, OpenFailure::None, "b"},
      {"DAT/OUT.DAT", O_RDONLY, OpenFailure::LeadsOutside, nullptr},
      {"DAT/ABS.DAT", O_RDONLY, OpenFailure::LeadsOutside, nullptr},
      {"LINKDIR/secret", O_RDONLY, OpenFailure::LeadsOutside, nullptr},
      {"../outside/secret", O_RDONLY, OpenFailure::LeadsOutside, nullptr},
      {"DAT/LOOP1", O_RDONLY, OpenFailure::LeadsOutside, nullptr},
      {"DAT/NULL", O_RDONLY, OpenFailure::LeadsOutside, nullptr},
      {"DAT/MAGIC", O_RDONLY, OpenFailure::LeadsOutside, nullptr},
      {"DAT/FIFO", O_RDONLY, OpenFailure::NotRegular, nullptr},
      {"DAT/FIFO", O_WRONLY, OpenFailure::NotRegular, nullptr},
      {"DAT/SOCK", O_RDONLY, OpenFailure::NotRegular, nullptr},
      {"DAT", O_RDONLY, OpenFailure::NotRegular, nullptr},
      {"DAT/NONE", O_RDONLY, OpenFailure::NotFound, nullptr},
      {"NODIR/X", O_RDONLY, OpenFailure::NotFound, nullptr},
      {"DAT/A.DAT/X", O_RDONLY, OpenFailure::PathNotFound, nullptr},
      {"DAT/DANGLE", O_WRONLY | O_CREAT, OpenFailure::LeadsOutside, nullptr},
      {"DAT/IN.DAT", O_WRONLY | O_NOFOLLOW, OpenFailure::LeadsOutside, nullptr},
      {"DAT/DANGLEIN", O_RDWR | O_CREAT, OpenFailure::None, ""},  // created inside
      {"NEW.CFG", O_RDWR | O_CREAT, OpenFailure::None, ""},
  };
  for (const Case& c : cases) {
    platform::BeneathFd fd = platform::OpenBeneath(root.get(), c.path, c.flags, 0644, GetParam());
    EXPECT_EQ(fd.failure(), c.failure) << c.path;
    EXPECT_EQ(static_cast<bool>(fd), c.content != nullptr) << c.path;
    // The entries expected to open ask for O_RDONLY or O_RDWR, so their descriptors can be read.
    if (fd && c.content) {
      EXPECT_EQ(ReadAll(fd.get()), c.content) << c.path;
    }
  }
  // The returned descriptor alone does not show where a file was made, so the disk is checked too:
  // DANGLEIN created its target in GFX, and DANGLE created nothing outside.
  EXPECT_TRUE(fs::exists(folder.issue + "/GFX/NEW.PCX"));
  EXPECT_FALSE(fs::exists(folder.scratch / "outside/new"));
  EXPECT_EQ(folder.scratch.Read("outside/secret"), "secret");
}

// With O_DIRECTORY the empty path opens the root itself, and a regular file gives PathNotFound,
// the reverse of the file test, where a folder gives NotRegular.
TEST_P(Beneath, FoldersToo) {
  Folder folder;
  platform::BeneathFd root = platform::OpenRoot(folder.issue);
  // The first entry spells out std::pair because the list's element type is deduced from it; the
  // bare braces after it could not supply one.
  for (auto [path, failure] : {std::pair{"", OpenFailure::None},
                               {"INDIR", OpenFailure::None},
                               {"LINKDIR", OpenFailure::LeadsOutside},
                               {"DAT/A.DAT", OpenFailure::PathNotFound}}) {
    platform::BeneathFd fd =
        platform::OpenBeneath(root.get(), path, O_RDONLY | O_DIRECTORY, 0, GetParam());
    EXPECT_EQ(fd.failure(), failure) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, Beneath, testing::Values(BeneathWay::Kernel, BeneathWay::Walk),
                         [](const auto& info) { return platform::WayName(info.param); });

TEST(LinkOut, NamesTheLinkThatLeavesAndWhereItPoints) {
  Folder folder;
  platform::BeneathFd root = platform::OpenRoot(folder.issue);
  struct Expected {
    const char* path;
    const char* link;
    const char* target;
    bool loop;
  };
  // The link reported is the part of the path that leaves, so "LINKDIR/secret" names just
  // "LINKDIR", and the target is the link's own text, unresolved. A loop has no single link to
  // blame, so its names are not compared.
  for (const Expected& e : {Expected{"DAT/OUT.DAT", "DAT/OUT.DAT", "../../outside/secret", false},
                            Expected{"LINKDIR/secret", "LINKDIR", "../outside", false},
                            Expected{"DAT/NULL", "DAT/NULL", "/dev/null", false},
                            Expected{"DAT/LOOP1", "", "", true}}) {
    platform::LinkOut out;
    ASSERT_TRUE(platform::FindLinkOut(root.get(), e.path, out)) << e.path;
    EXPECT_EQ(out.loop, e.loop) << e.path;
    if (!e.loop) {
      EXPECT_EQ(out.link, e.link);
      EXPECT_EQ(out.target, e.target);
    }
  }
  platform::LinkOut out;
  // False means that no link leaves, not that the path can be opened: the FIFO is refused by
  // OpenBeneath, yet for another reason.
  EXPECT_FALSE(platform::FindLinkOut(root.get(), "DAT/IN.DAT", out));
  EXPECT_FALSE(platform::FindLinkOut(root.get(), "DAT/FIFO", out));
}

}  // namespace
