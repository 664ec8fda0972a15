// What the measure reads from /proc and /sys: bounded, never blocking, never anything but a
// regular file; and the processors' frequency scaling from a /sys tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench/cpu_scaling.h"
#include "platform/proc_text.h"
#include "tests/support/temp_folder.h"

namespace {

class ProcText : public TempFolderTest {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    const std::string p = path(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
};

// A FIFO nobody writes would block a plain open or read; a device bound in its place (here
// /dev/zero behind a link) never ends; a file over the limit is not taken in part.
TEST_F(ProcText, OnlyWholeRegularFilesWithinTheLimit) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", path("zero"));
  const struct {
    std::string path;
    size_t limit;
    std::optional<std::string> text;
  } cases[] = {
      {write("small", "1 2 3\n"), 64, "1 2 3\n"},
      {write("empty", ""), 64, ""},
      {write("at_limit", std::string(10000, 'x')), 10000, std::string(10000, 'x')},
      {write("over", std::string(10001, 'x')), 10000, std::nullopt},
      {path("missing"), 64, std::nullopt},
      {dir_, 64, std::nullopt},
      {fifo, 64, std::nullopt},
      {path("zero"), kProcStatText, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(read_proc_text(c.path, c.limit), c.text);
  }
  // /proc says size 0 for its files: they are read to their end all the same.
  const std::optional<std::string> stat = read_proc_text("/proc/self/stat");
  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->substr(0, stat->find(' ')), std::to_string(getpid()));
}

TEST_F(ProcText, CpuScalingNamesGovernorsAndTheRange) {
  const std::string cpufreq = "sys/devices/system/cpu/cpufreq/";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string text;
  } cases[] = {
      {"no cpufreq, as in many virtual machines", {}, ""},
      {"one policy",
       {{"policy0/scaling_governor", "schedutil\n"},
        {"policy0/cpuinfo_min_freq", "400000\n"},
        {"policy0/cpuinfo_max_freq", "4700000\n"}},
       "schedutil, 400\u20134700 MHz"},
      {"policies of big and small cores, one governor changed",
       {{"policy0/scaling_governor", "powersave\n"},
        {"policy0/cpuinfo_min_freq", "800000\n"},
        {"policy0/cpuinfo_max_freq", "3600000\n"},
        {"policy4/scaling_governor", "powersave\n"},
        {"policy4/cpuinfo_min_freq", "600000\n"},
        {"policy4/cpuinfo_max_freq", "2400000\n"},
        {"policy10/scaling_governor", "performance\n"}},
       "powersave/performance, 600\u20133600 MHz"},
      {"a fixed frequency",
       {{"policy0/cpuinfo_min_freq", "2400000"}, {"policy0/cpuinfo_max_freq", "2400000"}},
       "2400 MHz"},
      {"unreadable figures",
       {{"policy0/scaling_governor", "ondemand\n"}, {"policy0/cpuinfo_max_freq", "fast\n"}},
       "ondemand"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path("sys"));
    for (const auto& [file, text] : c.files) write(cpufreq + file, text);
    EXPECT_EQ(bench::describe(bench::read_cpu_scaling(dir_)), c.text);
  }
}

}  // namespace
