/*
 * Connects the result table to the window: reports a module that could not be opened and puts a
 * slot's details into the labels.
 */
#include "db/moduly_ui.h"

#include "db/moduly.h"
#include "platform/vcl.h"

void nacti_modul(int n, const std::string& path) {
  if (!load_slot(n, path)) ShowMessage(module_not_opened(path));
}

void show_module_info(const InfoLabels& group, const InfoLines& lines) {
  for (int i = 0; i < kInfoLineCount; ++i) group[i]->SetCaption(lines[i]);
  for (TLabel* l : group) l->Update();
}

void zobraz_modul(const InfoLabels& group, int n) { show_module_info(group, module_info(n)); }
