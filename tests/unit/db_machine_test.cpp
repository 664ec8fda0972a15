// The description of this computer that `zorvan run` finds: fixture trees of /proc, /sys and
// /etc under a folder of the test's own, and a small PCI ID database in the real file's format.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "db/machine.h"
#include "db/pci_ids.h"
#include "tests/unit/cli_fixture.h"

namespace {

using namespace cli_test;
using Files = std::vector<std::pair<std::string, std::string>>;

// Lines as the real pci.ids has them, with traps: a device id of one vendor listed under
// another, subsystem lines naming boards and whole computers, a line longer than any entry
// whose rest would read as a vendor, and the device classes after the last vendor.
const std::string kTooLong = "#" + std::string(510, '-') + "8086  Fake Vendor\n";
// The overlong line puts 511 characters before its "8086", so a reader that takes lines through a
// 512-byte buffer would find a false vendor at the start of its next piece. That string must be
// defined above this one, since these globals are initialised in the order they appear.
const std::string kPciIds =
    "#\tList of PCI ID's\n"
    "# Syntax:\n"
    "# vendor  vendor_name\n"
    "#\tdevice  device_name\t\t\t\t<-- single tab\n"
    "\n"
    "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
    "\t3e92  Not the Intel card\n"
    "\t73bf  Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]\n"
    "\t\t1002 0e3a  Radeon RX 6900 XT\n"
    "\t73df  Navi 22 [Radeon RX 6700/6700 XT/6750 XT / 6800M/6850M XT]\n"
    "10de  NVIDIA Corporation\n"
    "\t1c82  GP107 [GeForce GTX 1050 Ti]\n"
    "\t\t1043 8613  PH-GTX1050TI-4G\n"
    "1af4  Red Hat, Inc.\n"
    "\t1050  Virtio 1.0 GPU\n" +
    kTooLong +
    "8086  Intel Corporation\n"
    "\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n"
    "\t\t1028 0869  Vostro 3470\n"
    "\t46a6  Alder Lake-P Integrated Graphics Controller\n"
    "\t9a49  TigerLake-LP GT2 [Iris Xe Graphics]\n"
    "\n"
    "# List of known device classes, subclasses and programming interfaces\n"
    "C 03  Display controller\n"
    "\t00  VGA compatible controller\n"
    "abcd  Listed among the classes\n";

// The files of sys/class/drm/cardN/device for a PCI card.
Files card(int n, const char* vendor, const char* device, const char* pci_class = "0x030000", bool boot_vga = false) {
  // The number becomes part of the folder's name, so card10 sorts before card2 as text although it
  // comes later as a number; one case depends on this.
  const std::string d = "sys/class/drm/card" + std::to_string(n) + "/device/";
  // Each card gets the same subsystem ids, which the database lists as "Vostro 3470" under Intel's
  // 3e92. A lookup that strayed into subsystem lines would return that name in place of the
  // chip's.
  return {{d + "vendor", std::string(vendor) + "\n"},
          {d + "device", std::string(device) + "\n"},
          {d + "subsystem_vendor", "0x1028\n"},
          {d + "subsystem_device", "0x0869\n"},
          {d + "class", std::string(pci_class) + "\n"},
          {d + "boot_vga", boot_vga ? "1\n" : "0\n"},
          {d + "uevent", "DRIVER=any\n"}};
}

// A connector is a sibling of its card's folder, not inside it, and is tied to the card only by
// the shared "cardN" at the start of the name.
Files connector(int n, const char* name, const char* status) {
  return {{"sys/class/drm/card" + std::to_string(n) + "-" + name + "/status", std::string(status) + "\n"}};
}

// Lets the cases add up fixture trees. The left side is taken by value, so adding to kDatabase
// extends a copy and leaves the constant alone.
Files operator+(Files a, const Files& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Files kDatabase = {{"usr/share/misc/pci.ids", kPciIds}};

class Machine : public Cli {
 protected:
  // A fresh root of these files, described.
  MachineDescription describe(const Files& files) {
    // Each call gets a new root, because files left by one case, such as a second card or a
    // database, would change what the next one finds.
    const std::string root = "machine" + std::to_string(roots_++);
    for (const auto& [file, bytes] : files) write(root + "/" + file, bytes);
    return detect_machine(path(root));
  }
  int roots_ = 0;
};

// Names come from three attempts against a limit of 40 characters: vendor and whole device name,
// then vendor and the bracketed marketing name, then a cut at a word. The longest AMD name has 34
// characters up to "6750 XT"; its next word is a lone slash, which would fit but is dropped so
// that the name does not end in it. Ids without a database entry are shown as hexadecimal numbers.
TEST_F(Machine, GraphicsCardIsNamedFromSysfsAndThePciIdDatabase) {
  // With several cards, a connected monitor decides first, then the firmware's boot_vga flag, then
  // the lowest card number. In the last case the accelerator is out in spite of its boot_vga,
  // because its class does not begin with 03, and card2 wins over card10 because the numbers are
  // compared as numbers.
  const struct {
    const char* name;
    Files files;
    const char* gpu;
  } cases[] = {
      // The whole name would take 41 characters; the marketing name in its brackets fits.
      {"Intel", kDatabase + card(0, "0x8086", "0x3e92"), "Intel UHD Graphics 630"},
      {"AMD", kDatabase + card(0, "0x1002", "0x73bf"), "AMD Radeon RX 6800/6800 XT / 6900 XT"},
      {"NVIDIA, whole name, not its board's", kDatabase + card(0, "0x10de", "0x1c82"),
       "NVIDIA GP107 [GeForce GTX 1050 Ti]"},
      {"a virtual machine's", kDatabase + card(0, "0x1af4", "0x1050"), "Red Hat Virtio 1.0 GPU"},
      {"upper-case ids in sysfs", kDatabase + card(0, "0x8086", "0x9A49"), "Intel Iris Xe Graphics"},
      {"no brackets: cut after a word", kDatabase + card(0, "0x8086", "0x46a6"),
       "Intel Alder Lake-P Integrated Graphics"},
      {"marketing name too long as well", kDatabase + card(0, "0x1002", "0x73df"),
       "AMD Radeon RX 6700/6700 XT/6750 XT"},
      {"a device the database does not list yet", kDatabase + card(0, "0x8086", "0xa7a0"), "Intel 8086:a7a0"},
      {"a vendor it does not list, or only past the vendors", kDatabase + card(0, "0xabcd", "0x0001"), "abcd:0001"},
      {"no database", card(0, "0x8086", "0x3e92"), "8086:3e92"},
      {"the database where hwdata keeps it", Files{{"usr/share/hwdata/pci.ids", kPciIds}} + card(0, "0x10de", "0x1c82"),
       "NVIDIA GP107 [GeForce GTX 1050 Ti]"},
      {"none: no DRM at all", kDatabase, ""},
      {"none: a virtual display without PCI ids and a render node",
       kDatabase + Files{{"sys/class/drm/card0/device/uevent", "DRIVER=vkms\n"},
                         {"sys/class/drm/card0-Virtual-1/status", "connected\n"},
                         {"sys/class/drm/renderD128/device/vendor", "0x8086\n"},
                         {"sys/class/drm/renderD128/device/device", "0x3e92\n"},
                         {"sys/class/drm/version", "drm 1.1.0 20060810\n"}},
       ""},
      {"none: garbled ids", kDatabase + card(0, "8086", "0x3e92zz") + card(1, "0x18086", "0x3e92"), ""},
      {"several: the one whose connector has a monitor",
       kDatabase + card(0, "0x10de", "0x1c82", "0x030000", true) + connector(0, "HDMI-A-1", "disconnected") +
           card(1, "0x8086", "0x3e92") + connector(1, "eDP-1", "connected"),
       "Intel UHD Graphics 630"},
      {"several, no monitor: the firmware's",
       kDatabase + card(0, "0x10de", "0x1c82") + card(1, "0x1002", "0x73bf", "0x030000", true) +
           connector(0, "DP-1", "unknown"),
       "AMD Radeon RX 6800/6800 XT / 6900 XT"},
      {"several, nothing tells: the first, not an accelerator",
       kDatabase + card(0, "0x8086", "0x46a6", "0x120000", true) + card(10, "0x1002", "0x73bf") +
           card(2, "0x10de", "0x1c82", "0x030200"),
       "NVIDIA GP107 [GeForce GTX 1050 Ti]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gpu = describe(c.files).gpu;
    EXPECT_EQ(gpu, c.gpu);
    // The limit is in characters, not bytes, hence utf8_length and not size().
    EXPECT_LE(utf8_length(gpu), 40u);
  }
}

// What stands in the database's place is read only when it is a plain file: a FIFO that no
// program writes is passed over at once, as a missing database.
TEST_F(Machine, ADatabaseThatIsNoFileIsPassedOverWithoutWaiting) {
  // Built by hand and not through describe(), since the FIFO has to be in place before the machine
  // is examined.
  const std::string root = "fifo-root";
  for (const auto& [file, bytes] : card(0, "0x8086", "0x3e92")) write(root + "/" + file, bytes);
  write(root + "/usr/share/hwdata/pci.ids", kPciIds);
  // This file serves only to bring its folder into being, where mkfifo needs it.
  write(root + "/usr/share/misc/keep", "");
  // Opening a FIFO for reading normally waits until a writer appears. None ever does here, so a
  // lookup that opened it in the ordinary way would hang the test instead of failing it.
  ASSERT_EQ(0, mkfifo(path(root + "/usr/share/misc/pci.ids").c_str(), 0600));
  EXPECT_EQ("Intel UHD Graphics 630", detect_machine(path(root)).gpu) << "the second database is read";
  PciNames names;
  EXPECT_FALSE(look_up_pci_ids(path(root + "/usr/share/misc/pci.ids"), 0x8086, 0x3e92, names));
  // A folder in the database's place is refused in the same way as the FIFO.
  EXPECT_FALSE(look_up_pci_ids(path(root + "/usr/share/misc"), 0x8086, 0x3e92, names));
}

// Writes one block for each pair of package and core, numbered from 0, so the length of the list
// is the number of threads.
std::string cpuinfo(const std::string& model, const std::vector<std::pair<int, int>>& packages_and_cores) {
  std::string s;
  for (size_t i = 0; i < packages_and_cores.size(); ++i) {
    s += "processor\t: " + std::to_string(i) + "\nmodel name\t: " + model + "\n";
    // A negative package leaves out both id lines, as in a cpuinfo that does not tell the cores
    // apart.
    if (packages_and_cores[i].first >= 0)
      s += "physical id\t: " + std::to_string(packages_and_cores[i].first) +
           "\ncore id\t\t: " + std::to_string(packages_and_cores[i].second) + "\n";
    // The empty line ends the block; without it the processors would run together.
    s += "flags\t\t: fpu vme\n\n";
  }
  return s;
}

Files topology(int cpu, int package, int core) {
  const std::string d = "sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
  return {{d + "physical_package_id", std::to_string(package) + "\n"}, {d + "core_id", std::to_string(core) + "\n"}};
}

// Threads are the processor blocks, and cores are the distinct pairs of package and core id. The
// long form is tried first, then the short one, then the bare model name: "AMD EPYC 7763 64-Core
// Processor" has 31 characters, so the long addition of 21 makes 52 and is too much, while the
// short one of 8 makes 39 and fits.
TEST_F(Machine, ProcessorGainsCoresAndThreadsWhereTheFieldAllows) {
  // Four threads on two cores, since each pair occurs twice.
  const std::vector<std::pair<int, int>> two_by_two = {{0, 0}, {0, 1}, {0, 0}, {0, 1}};
  // Four processors without ids. The kernel's topology then supplies the cores, but only if it
  // covers the same processors: with two described against four listed it is ignored, and only the
  // threads are given.
  const std::vector<std::pair<int, int>> no_ids(4, {-1, 0});
  const struct {
    const char* name;
    Files files;
    const char* cpu;
  } cases[] = {
      {"long form", {{"proc/cpuinfo", cpuinfo("AMD EPYC 7B13", two_by_two)}}, "AMD EPYC 7B13 (2 cores, 4 threads)"},
      {"two packages", {{"proc/cpuinfo", cpuinfo("Xeon", {{0, 0}, {1, 0}})}}, "Xeon (2 cores, 2 threads)"},
      {"one of each", {{"proc/cpuinfo", cpuinfo("Celeron", {{0, 0}})}}, "Celeron (1 core, 1 thread)"},
      {"short form",
       {{"proc/cpuinfo", cpuinfo("AMD EPYC 7763 64-Core Processor", two_by_two)}},
       "AMD EPYC 7763 64-Core Processor (2C/4T)"},
      // 39 characters: the model name is never cut to make room.
      {"no room",
       {{"proc/cpuinfo", cpuinfo("Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz", two_by_two)}},
       "Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz"},
      {"cores from the kernel's topology when cpuinfo has no ids",
       Files{{"proc/cpuinfo", cpuinfo("ARMv7 Processor rev 4 (v7l)", no_ids)},
             {"sys/devices/system/cpu/online", "0-3\n"},
             {"sys/devices/system/cpu/cpu4/online", "0\n"}} +
           topology(0, 0, 0) + topology(1, 0, 1) + topology(2, 0, 2) + topology(3, 0, 3),
       "ARMv7 Processor rev 4 (v7l) (4C/4T)"},
      {"no ids anywhere: threads alone", {{"proc/cpuinfo", cpuinfo("Pentium", no_ids)}}, "Pentium (4 threads)"},
      {"a topology of other processors than cpuinfo lists",
       Files{{"proc/cpuinfo", cpuinfo("Pentium", no_ids)}} + topology(0, 0, 0) + topology(1, 0, 1),
       "Pentium (4 threads)"},
      {"no processor blocks: the topology counts",
       Files{{"proc/cpuinfo", "model name\t: Pentium 4\n"}} + topology(0, 0, 0) + topology(1, 0, 0),
       "Pentium 4 (1 core, 2 threads)"},
      {"nothing counts", {{"proc/cpuinfo", "model name\t: Pentium 4\n"}}, "Pentium 4"},
      {"no model name: nothing", Files{{"proc/cpuinfo", cpuinfo("", two_by_two)}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(c.files).cpu, c.cpu);
  }
}

// Values are found by their exact key, so "model names" and PRETTY_NAME_X do not match, and the
// first processor's model stands for all. Memory is divided by 1024 and rounded down: 16303764 kB
// is 15921.6 MB and shows as 15921, and 1023 kB shows as 0. A total that is no number gives an
// empty text.
TEST_F(Machine, MemoryAndSystemAreReadFromTheRootFolder) {
  const struct {
    const char* name;
    Files files;
    // Filled in the order cpu, gpu, memory, os. The graphics card is empty throughout because no
    // case has a sys/class/drm folder.
    MachineDescription expected;
  } cases[] = {
      {"a desktop",
       {{"proc/cpuinfo",
         "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8400   CPU @ 2.80GHz\n\n"
         "processor\t: 1\nmodel name\t: Something Else\n"},
        {"proc/meminfo", "MemFree:         1000 kB\nMemTotal:       16303764 kB\n"},
        {"etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"}},
       {"Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz", "", "15921 MB", "Debian GNU/Linux 12 (bookworm)"}},
      {"os-release only under usr/lib, unquoted",
       {{"proc/cpuinfo", "model name:AMD EPYC\n"},
        {"proc/meminfo", "MemTotal: 1023 kB\n"},
        {"usr/lib/os-release", "PRETTY_NAME=Arch\\ Linux\nPRETTY_NAME_X=\"no\"\n"}},
       {"AMD EPYC", "", "0 MB", "Arch\\ Linux"}},
      {"quoting",
       {{"proc/cpuinfo", "model names\t: not this\nmodel name\t:\n"},
        {"proc/meminfo", "MemTotal: lots\n"},
        {"etc/os-release", "PRETTY_NAME='Fedora \"39\"'\n"}},
       {"", "", "", "Fedora \"39\""}},
      {"an empty machine", {}, {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The desktop lists two processors, yet its expected name has no thread count: the model name
    // takes 39 characters and leaves no room for one.
    const MachineDescription m = describe(c.files);
    EXPECT_EQ(m.cpu, c.expected.cpu);
    EXPECT_EQ(m.gpu, c.expected.gpu);
    EXPECT_EQ(m.memory, c.expected.memory);
    EXPECT_EQ(m.os, c.expected.os);
  }
}

}  // namespace

// What the module form and `zorvan run` take from the description: each machine text within its
// field, nothing for the person's texts; and a list with the found text first.
TEST(MachineTexts, FillTheMachinesFieldsWithinTheirLengths) {
  // The graphics card is left empty on purpose: its text must then be present but empty, unlike
  // the person's texts, which have no value at all.
  MachineDescription m;
  m.cpu = "Test CPU";
  m.memory = "8192 MB";
  // Each accented letter takes two bytes in UTF-8, so a limit counted in bytes would keep only two
  // of them and not five.
  m.os = std::string(70, 'x') + "ěščřžýáíé";  // 79 characters, 75 fit
  const MachineTexts texts = machine_texts(m);
  for (int i = 0; i < kModuleTextCount; ++i) {
    SCOPED_TRACE(kModuleTexts[i].key);
    // The first three texts belong to the person; the other four are processor, graphics card,
    // memory and system.
    const bool of_the_machine = i >= 3;
    // Has to be an ASSERT, because the lines after the loop dereference these values.
    ASSERT_EQ(of_the_machine, texts[i].has_value());
  }
  EXPECT_EQ("Test CPU", *texts[3]);
  EXPECT_EQ("", *texts[4]);
  EXPECT_EQ("8192 MB", *texts[5]);
  EXPECT_EQ(std::string(70, 'x') + "ěščřž", *texts[6]);

  const std::vector<std::string> list = {"32 MB", "8192 MB", "1024 MB"};
  struct Case {
    const char* found;
    std::vector<std::string> offered;
  } cases[] = {
      {"", list},
      {"16384 MB", {"16384 MB", "32 MB", "8192 MB", "1024 MB"}},
      {"8192 MB", {"8192 MB", "32 MB", "1024 MB"}},
  };
  // A found text already on offer moves to the front and is not listed twice; the others keep
  // their order, and an empty one changes nothing.
  for (const Case& c : cases) EXPECT_EQ(c.offered, detected_first(c.found, list)) << c.found;
}
