// The window in the reader's language: every caption fits where it is drawn, in Czech and in
// English and at every desktop factor, and the English catalogue turns tabs, captions, statuses,
// dialogs and messages English while without it they stay Czech as they always were.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_table.h"
#include "bench/run_status.h"
#include "db/moduly.h"
#include "tests/support/english.h"
#include "tests/support/fake_clock.h"

using gui::GuiTest;

namespace {

bool inside(const inspect::Box& a, const inspect::Box& room) {
  return a.x >= room.x && a.y >= room.y && a.x + a.w <= room.x + room.w && a.y + a.h <= room.y + room.h;
}

bool overlap(const inspect::Box& a, const inspect::Box& b) {
  return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) && std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

std::string describe(const inspect::Box& b) {
  return std::to_string(b.w) + "x" + std::to_string(b.h) + " at " + std::to_string(b.x) + "," + std::to_string(b.y);
}

// A score label is drawn over its bar on purpose; sheets share their page control's area.
bool drawn_over_others(const TControl* c) {
  auto* l = dynamic_cast<const TLabel*>(c);
  return (l && l->Transparent()) || dynamic_cast<const TTabSheet*>(c);
}

// The main window made in English or in Czech at a desktop factor.
class LanguageAndFactor : public GuiTest, public ::testing::WithParamInterface<std::tuple<bool, double>> {
 protected:
  void SetUp() override {
    if (english()) texts.emplace();
    inspect::SetScale(factor());
    GuiTest::SetUp();
  }
  void TearDown() override {
    GuiTest::TearDown();
    inspect::SetScale(1);
    texts.reset();
  }
  bool english() const { return std::get<0>(GetParam()); }
  double factor() const { return std::get<1>(GetParam()); }
  std::optional<EnglishTexts> texts;
};

INSTANTIATE_TEST_SUITE_P(Window, LanguageAndFactor,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1.0, 1.25, 1.5, 2.0)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, double>>& p) {
                           return std::string(std::get<0>(p.param) ? "English" : "Czech") + "_x" +
                                  std::to_string(static_cast<int>(std::get<1>(p.param) * 100));
                         });

}  // namespace

// Every caption and label, measured in its own font as the toolkit draws it, lies within the room
// its control gives it and covers none of its neighbours: a text too long for the fixed layout
// fails here with its words.
TEST_P(LanguageAndFactor, EveryCaptionFitsItsControl) {
  int measured = 0;
  std::function<void(const TWinControl*)> walk = [&](const TWinControl* parent) {
    const std::vector<TControl*>& children = parent->Controls();
    for (const TControl* c : children) {
      const inspect::CaptionSpace caption = inspect::CaptionPlace(c);
      if (!caption.text.empty()) {
        ++measured;
        const std::string what = "\"" + caption.text + "\" at " + gui::where(c);
        EXPECT_TRUE(inside(caption.drawn, caption.room))
            << what << " takes " << describe(caption.drawn) << ", has " << describe(caption.room);
        std::vector<const TControl*> neighbours;
        if (!drawn_over_others(c))
          for (const TControl* other : children)
            if (other != c && !drawn_over_others(other)) neighbours.push_back(other);
        // A group box's caption stands on its frame, above its own controls.
        if (auto* g = dynamic_cast<const TGroupBox*>(c))
          for (const TControl* inner : g->Controls()) neighbours.push_back(inner);
        for (const TControl* other : neighbours) {
          EXPECT_FALSE(overlap(caption.drawn, inspect::Bounds(other)))
              << what << " runs into the control at " << gui::where(other);
        }
      }
      if (auto* w = dynamic_cast<const TWinControl*>(c)) walk(w);
    }
  };
  walk(form.get());
  EXPECT_GT(measured, 75);

  // The texts a run and the info group put on their fixed labels later.
  // A test's status at its longest: the last of a long run, on its last try, with minutes left.
  TLabel* info = form->lbl_informace;
  bench::Progress longest;
  longest.position = longest.count = 99;
  longest.try_number = longest.most_tries = 10;
  longest.try_ms = (59 * 60 + 55) * 1000;
  for (const bench::Test& t : bench::kTests) {
    const std::string status = bench::test_status(t, longest);
    EXPECT_TRUE(info->Fits(status)) << status;
  }
  // The finished status where even the reasons do not fit: every test did not count, for every
  // reason, and the load could not be checked.
  std::vector<bench::Outcome> none_counted;
  for (int row = 0; row < bench::kTestCount; ++row) {
    bench::Outcome o;
    o.row = row;
    o.verdict = row % 2 ? bench::Verdict::kNotQuiet : bench::Verdict::kWindowNotShown;
    none_counted.push_back(o);
  }
  const std::string shortest = bench::finished_status(
      none_counted, [](int row) { return tr(bench::kTests[row].label); }, [](const std::string&) { return false; },
      false);
  EXPECT_TRUE(info->Fits(shortest)) << shortest;
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::MouseEnter(form->database_rows[3].name);
  for (TLabel* l : {form->lbl_info_jmeno, form->lbl_info_email, form->lbl_info_pc, form->lbl_info_gfxkarta,
                    form->lbl_info_pamet, form->lbl_info_system})
    EXPECT_TRUE(l->Fits(l->Caption())) << l->Caption();
  inspect::MouseLeave(form->database_rows[3].name);
}

// What a reader sees of every tab, for the eye (ZORVAN_SCREENSHOTS names the folder).
TEST_P(LanguageAndFactor, ScreenshotsOfEveryTab) {
  const std::string language = english() ? "en" : "cs";
  const std::string scale = "-x" + std::to_string(static_cast<int>(factor() * 100));
  TTabSheet* sheets[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3, form->TabSheet4, form->TabSheet5};
  for (int i = 0; i < 5; ++i) {
    form->PageControl1->SetActivePage(sheets[i]);
    inspect::Settle();
    EXPECT_EQ(sheets[i], form->PageControl1->ActivePage());
    gui::maybe_screenshot(form.get(), language + "-tab" + std::to_string(i + 1) + scale);
  }
}

namespace {

// What a reader meets in one language: the catalogue's English, or the program's own Czech.
struct Reading {
  bool english;
  std::vector<std::string> tabs;
  std::string title, run_button, first_box, info, group, this_computer, load_button, author;
  std::string cannot_save, save_title, save_filter, open_title, send_file, try_status, drawing_status, waiting;
};

const Reading kReadings[] = {
    {false,
     {"Testy", "Vytvořit nový modul", "Databáze", "Nastavení", "O programu"},
     "Zorvan Benchmark - vývojáři projektu Zorvan",
     "Spustit testy",
     "Třídění pole - Quicksort",
     "Vyberte si prosím testy, které chcete spustit a poté klikněte na Spustit testy.",
     "Konfigurace počítače",
     "Tento počítač",
     "Modul 2 ...",
     "Autor programu: vývojáři projektu Zorvan",
     "Pro uložení modulu je nutné spustit všechny testy.",
     "Uložit modul...",
     "Zorvan modul|*.zvn",
     "Otevřít",
     "Prosím pošlete soubor %s na email autora: moduly@zorvan.example. Děkuji.",
     "Provádí se test: Sčítání... (test 1 z 2, 2. pokus)\nTesty skončí asi za 25 s.",
     // The addition took two tries: so is the next test expected to.
     "Provádí se test: Obdélníky... (test 2 z 2)\nTesty skončí asi za 25 s.",
     "Čeká se, až jiné programy uvolní procesor (nejvýše 30 s)..."},
    {true,
     {"Tests", "Create a new module", "Database", "Settings", "About"},
     "Zorvan Benchmark - the Zorvan project developers",
     "Run tests",
     "Array sort - Quicksort",
     "Please choose the tests you want to run, then click Run tests.",
     "Computer configuration",
     "This computer",
     "Module 2 ...",
     "Author: the Zorvan project developers",
     "To save a module, run all the tests first.",
     "Save module...",
     "Zorvan module|*.zvn",
     "Open",
     "Please send the file %s to the author's e-mail: moduly@zorvan.example. Thank you.",
     "Running test: Addition... (test 1 of 2, try 2)\nThe tests end in about 25 s.",
     "Running test: Rectangles... (test 2 of 2)\nThe tests end in about 25 s.",
     "Waiting for other programs to free the processor (at most 30 s)..."},
};

class Languages : public GuiTest, public ::testing::WithParamInterface<Reading> {
 protected:
  void SetUp() override {
    if (GetParam().english) texts.emplace();
    GuiTest::SetUp();
  }
  void TearDown() override {
    GuiTest::TearDown();
    texts.reset();
  }
  std::optional<EnglishTexts> texts;
};

INSTANTIATE_TEST_SUITE_P(Window, Languages, ::testing::ValuesIn(kReadings),
                         [](const ::testing::TestParamInfo<Reading>& p) {
                           return p.param.english ? "English" : "Czech";
                         });

std::string filled_path(const std::string& text, const std::string& path) {
  std::string out = text;
  out.replace(out.find("%s"), 2, path);
  return out;
}

}  // namespace

TEST_P(Languages, CaptionsDialogsAndMessagesAreInTheReadersLanguage) {
  const Reading& r = GetParam();
  ASSERT_EQ(static_cast<int>(r.tabs.size()), form->PageControl1->PageCount());
  for (int i = 0; i < form->PageControl1->PageCount(); ++i)
    EXPECT_EQ(r.tabs[i], form->PageControl1->Pages(i)->Caption());
  EXPECT_EQ(r.title, inspect::WindowTitle(form.get()));
  EXPECT_EQ(r.run_button, form->btn_spustit->Caption());
  EXPECT_EQ(r.first_box, form->chk_quicksort->Caption());
  EXPECT_EQ(r.info, form->lbl_informace->Caption());
  EXPECT_EQ(r.this_computer, form->lbl_tento->Caption());
  EXPECT_EQ(r.load_button, form->slot_rows[2].nahrat->Caption());
  EXPECT_EQ(r.author, form->lbl_autor->Caption());
  bool found = false;
  std::function<void(const TWinControl*)> find_group = [&](const TWinControl* parent) {
    for (const TControl* c : parent->Controls()) {
      if (auto* g = dynamic_cast<const TGroupBox*>(c)) found = found || g->Caption() == r.group;
      if (auto* w = dynamic_cast<const TWinControl*>(c)) find_group(w);
    }
  };
  find_group(form.get());
  EXPECT_TRUE(found) << r.group;

  // A message box through its seam, then the save dialog and the message after a save.
  form->PageControl1->SetActivePage(form->TabSheet2);
  ASSERT_EQ(1u, gui::messages().size());
  EXPECT_EQ(r.cannot_save, gui::messages()[0]);
  gui::fill_slot0();
  const char* texts_of_form[] = {"Nick", "Name", "n@x.cz", "CPU", "GPU", "RAM", "OS"};
  for (int i = 0; i < kModuleTextCount; ++i) form->module_fields[i].SetText(texts_of_form[i]);
  const std::string path = gui::make_temp_dir() + "/m.zvn";
  gui::dialog_answers().push_back(path);
  form->btn_ulozitm->Click();
  inspect::Settle();
  ASSERT_EQ(1u, gui::dialog_requests().size());
  EXPECT_EQ(r.save_title, gui::dialog_requests()[0].title);
  EXPECT_EQ(r.save_filter, gui::dialog_requests()[0].filter);
  ASSERT_EQ(2u, gui::messages().size());
  EXPECT_EQ(filled_path(r.send_file, path), gui::messages()[1]);
  // The load dialog has no title of its own and bears the system's.
  form->slot_rows[1].nahrat->Click();
  inspect::Settle();
  ASSERT_EQ(2u, gui::dialog_requests().size());
  EXPECT_EQ(r.open_title, gui::dialog_requests()[1].title);
}

// The status texts of a run: the wait for a busy processor, a test's place and second try, a
// drawing test's status in the main window before the test window covers it, and the time left.
TEST_P(Languages, RunStatusesAreInTheReadersLanguageAndFitTheirLabel) {
  const Reading& r = GetParam();
  TLabel* info = form->lbl_informace;
  std::vector<std::string> waiting, running;
  std::string before_test_window;
  gui::use_scripted_rows(*form, [&](int row, TForm2* window, bench::Pace& pace) -> int32_t {
    running.push_back(info->Caption());
    if (window && before_test_window.empty()) before_test_window = running.back();
    FakeClock::stop_after(20);
    return bench::test_table<FakeClock, TForm2>()[row].run(window, pace);
  });
  ScriptedInterference& load = gui::scripted_interference();
  load.samples = {ScriptedInterference::percent(40), ScriptedInterference::percent(40)};
  load.figures[2] = {ScriptedInterference::percent(20)};
  load.on_sample = [&] { waiting.push_back(info->Caption()); };
  for (const TestControls& c : kTestControls) (form.get()->*c.box)->SetChecked(false);
  form->chk_scitani->SetChecked(true);
  form->chk_obdelniky->SetChecked(true);
  form->btn_spustit->Click();
  const std::string language = r.english ? "en" : "cs";
  gui::maybe_screenshot(form.get(), language + "-status-finished");
  ASSERT_EQ(5u, waiting.size()) << "three before the addition, one before each try after it";
  EXPECT_EQ(r.waiting, waiting[1]);
  ASSERT_EQ(3u, running.size());
  EXPECT_EQ(r.try_status, running[1]);
  EXPECT_EQ(r.drawing_status, running[2]);
  EXPECT_EQ(r.drawing_status, before_test_window);
  for (const std::string& text : {waiting[1], running[0], running[1], running[2]})
    EXPECT_TRUE(info->Fits(text)) << text;
  // For the eye: the status the test window covers as it comes.
  info->SetCaption(before_test_window);
  gui::maybe_screenshot(form.get(), language + "-status-running");
}
