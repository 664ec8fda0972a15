// Names of PCI devices from the PCI ID database (the pci.ids text file of Debian's pci.ids
// package): vendor lines, tab-indented device lines, double-tab subsystem lines, '#' comments.
#pragma once
#include <cstdint>
#include <string>

struct PciNames {
  std::string vendor, device;  // UTF-8; empty when the database does not list them
};

// Reads the file a line at a time and stops at the vendor's end, the device classes or the
// reader's bound, so a huge or garbled file costs little. False when it cannot be opened or is
// no regular file: a FIFO in its place is never waited for.
bool look_up_pci_ids(const std::string& path, uint16_t vendor, uint16_t device, PciNames& names);

// The graphics card as a module names it in `limit` characters, from its ids and what the
// database knows of them.
std::string graphics_card_text(uint16_t vendor, uint16_t device, const PciNames& names, size_t limit);
