// The stored layout of the main window against what the window shows on
// every platform, and the shared field model over a window's controls.
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "convert/arithmetic.h"
#include "convert/error_text.h"
#include "support/expected_form1.h"
#include "support/initial_earth.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/form1_fields.h"
#include "ui/front_end.h"
#include "ui/manevr1.h"
#include "ui/startup.h"

namespace {

using expected_form1::TExpectedControl;
constexpr const auto& kExpected = expected_form1::kControls;

TEST(Form1Layout, HoldsTheFiftyControlsInStoredOrderAtTheirPlacesWithTheirTexts) {
  ASSERT_EQ(kForm1.Controls.size(), std::size(kExpected));
  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    const TExpectedControl& expected = kExpected[i];
    const TLaidOutControl& control = kForm1.Controls[i];
    SCOPED_TRACE(expected.name);
    EXPECT_STREQ(control.Name, expected.name);
    EXPECT_EQ(control.Kind, expected.kind);
    EXPECT_EQ(control.Left, expected.left);
    EXPECT_EQ(control.Top, expected.top);
    EXPECT_EQ(control.Width, expected.width);
    EXPECT_EQ(control.Height, expected.height);
    if (expected.text != nullptr) {
      EXPECT_STREQ(control.Text, expected.text);
    }
    EXPECT_EQ(&LaidOutControl(kForm1, expected.name), &control);
    EXPECT_EQ(StoredIndex(kForm1, expected.name), i);
  }
  EXPECT_THROW(LaidOutControl(kForm1, "Edit19"), std::out_of_range);
}

// The stored frame as the user meets the window: it opens in its place on a
// screen with room, with the client area and title written down apart from it
// (expected_form1::kWindow), and that client area holds every control whole.
// Labels take their captions' width, so only their corner must lie inside.
TEST(Form1Layout, TheWindowOpensInItsPlaceAndItsClientAreaHoldsEveryControl) {
  const TStoredFrame& frame = kForm1.Frame;
  const TScreenRect stored{frame.Left, frame.Top, frame.Width, frame.Height};
  const TScreenRect roomy{0, 0, 1920, 1080};
  const TScreenRect opened = FrameInside(stored, roomy);
  EXPECT_EQ(opened.Left, expected_form1::kWindow.left);
  EXPECT_EQ(opened.Top, expected_form1::kWindow.top);
  EXPECT_EQ(frame.ClientWidth(), expected_form1::kWindow.clientWidth);
  EXPECT_EQ(frame.ClientHeight(), expected_form1::kWindow.clientHeight);
  EXPECT_STREQ(frame.Caption, expected_form1::kWindow.caption);
  EXPECT_STREQ(kForm1.ClassName, "TForm1");
  EXPECT_STREQ(kForm1.RadioGroup, "Небесное тело");
  for (const TLaidOutControl& control : kForm1.Controls) {
    SCOPED_TRACE(control.Name);
    EXPECT_GE(control.Left, 0);
    EXPECT_GE(control.Top, 0);
    if (control.SizedToCaption()) {
      EXPECT_LT(control.Left, frame.ClientWidth());
      EXPECT_LT(control.Top, frame.ClientHeight());
    } else {
      EXPECT_LE(control.Left + control.Width, frame.ClientWidth());
      EXPECT_LE(control.Top + control.Height, frame.ClientHeight());
    }
  }
}

// The second form is made hidden and never shown: no controls, no group, no
// checked button, only its frame and title as stored.
TEST(Form1Layout, TheSecondFormIsAnEmptyFrame) {
  EXPECT_STREQ(kForm2.Frame.Caption, "Form2");
  EXPECT_EQ(kForm2.Frame.Left, 201);
  EXPECT_EQ(kForm2.Frame.Top, 179);
  EXPECT_EQ(kForm2.Frame.Width, 544);
  EXPECT_EQ(kForm2.Frame.Height, 375);
  EXPECT_TRUE(kForm2.Controls.empty());
  EXPECT_TRUE(kForm2.Captions.empty());
  EXPECT_EQ(kForm2.CheckedButton, nullptr);
  EXPECT_STREQ(kForm2.ClassName, "TForm2");
  EXPECT_EQ(kForm2.RadioGroup, nullptr);
}

// Every label, and nothing else, takes the size of its caption.
TEST(Form1Layout, OnlyLabelsAreSizedToTheirCaptions) {
  for (const TLaidOutControl& control : kForm1.Controls)
    EXPECT_EQ(control.SizedToCaption(), control.Kind == ckLabel) << control.Name;
  EXPECT_TRUE((TLaidOutControl{"x", ckLabel, 0, 0, 10, 0, -1, ""}.SizedToCaption()));
  EXPECT_TRUE((TLaidOutControl{"x", ckLabel, 0, 0, 0, 13, -1, ""}.SizedToCaption()));
}

// A window opens where it is stored if that fits the screen's available
// area, else inside it, moved and shrunk only as far as needed.
TEST(Form1Layout, AFrameOpensInsideTheScreen) {
  const struct {
    TScreenRect frame, area, opened;
  } cases[] = {
      {{65, 105, 683, 445}, {0, 0, 800, 800}, {65, 105, 683, 445}},
      {{300, 400, 683, 445}, {0, 0, 800, 800}, {117, 355, 683, 445}},
      {{-20, -10, 683, 445}, {0, 0, 800, 800}, {0, 0, 683, 445}},
      {{65, 105, 1000, 900}, {0, 0, 800, 800}, {0, 0, 800, 800}},
      {{65, 105, 683, 445}, {1920, 40, 640, 480}, {1920, 75, 640, 445}},  // a second monitor, a taskbar above
      {{65, 105, 683, 445}, {0, 0, 683, 445}, {0, 0, 683, 445}},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameInside(c.frame, c.area), c.opened) << c.frame.Left << "," << c.frame.Top;
}

// The focus order walks the tab orders upwards (TabOrder) and, of the body
// buttons, stops only at the checked one.
std::vector<std::string> FocusOrder(const char* checked) {
  std::vector<std::string> names;
  for (const std::size_t index : TabOrder(kForm1)) {
    const TLaidOutControl& control = kForm1.Controls[index];
    if (control.Kind != ckRadioButton || std::string(control.Name) == checked) names.push_back(control.Name);
  }
  return names;
}

// Labels take no focus; every other control has a tab order of its own, and
// together they count 0, 1, 2, ... without a gap, so that TabOrder visits each
// focusable control once, by rising tab order.
TEST(Form1Layout, TabOrdersAreDistinctAndGiveTheFocusOrder) {
  std::map<int, std::size_t> byOrder;
  for (std::size_t i = 0; i < kForm1.Controls.size(); ++i) {
    const TLaidOutControl& control = kForm1.Controls[i];
    SCOPED_TRACE(control.Name);
    if (control.Kind == ckLabel) {
      EXPECT_EQ(control.TabOrder, -1);
    } else {
      EXPECT_TRUE(byOrder.emplace(control.TabOrder, i).second);
    }
  }
  ASSERT_FALSE(byOrder.empty());
  EXPECT_EQ(byOrder.begin()->first, 0);
  EXPECT_EQ(byOrder.rbegin()->first, static_cast<int>(byOrder.size()) - 1);
  std::vector<std::size_t> rising;
  for (const auto& [order, index] : byOrder) rising.push_back(index);
  EXPECT_EQ(TabOrder(kForm1), rising);

  ASSERT_STREQ(kForm1.CheckedButton, "RadioButton1");
  const std::vector<std::string> earth = {"Edit1",  "Edit2",  "RadioButton1", "Edit3",  "Edit4",  "Edit5",  "Edit6",
                                          "Edit7",  "Edit8",  "Button1",      "Edit9",  "Edit10", "Edit11", "Edit12",
                                          "Edit13", "Edit14", "Edit15",       "Edit16", "Edit17", "Edit18"};
  EXPECT_EQ(FocusOrder(kForm1.CheckedButton), earth);
  const std::vector<std::string> moon = FocusOrder("RadioButton10");
  EXPECT_EQ(std::vector<std::string>(moon.begin() + 9, moon.begin() + 12),
            (std::vector<std::string>{"Edit9", "RadioButton10", "Edit10"}));
  EXPECT_TRUE(TabOrder(kForm2).empty());
}

std::string SpokenName(const TExpectedControl& expected) {
  return expected.spoken != nullptr ? expected.spoken : (expected.text != nullptr ? expected.text : "");
}

// Each field is named by exactly one label, the one on its row just to its
// right, and that label's caption is what a screen reader says.
TEST(Form1Layout, EachFieldIsNamedByTheLabelBesideIt) {
  std::map<std::string, std::string> labelOf;
  for (const TFieldCaption& caption : kForm1.Captions) {
    EXPECT_EQ(LaidOutControl(kForm1, caption.Label).Kind, ckLabel) << caption.Label;
    EXPECT_EQ(LaidOutControl(kForm1, caption.Field).Kind, ckEdit) << caption.Field;
    EXPECT_TRUE(labelOf.emplace(caption.Field, caption.Label).second) << caption.Field;
  }
  for (const TExpectedControl& expected : kExpected) {
    if (expected.kind != ckEdit) continue;
    SCOPED_TRACE(expected.name);
    ASSERT_EQ(labelOf.count(expected.name), 1u);
    const TLaidOutControl& label = LaidOutControl(kForm1, labelOf[expected.name]);
    EXPECT_EQ(label.Text, SpokenName(expected));
    EXPECT_EQ(label.Top, expected.top);
    EXPECT_GT(label.Left, expected.left + expected.width);
    for (const TLaidOutControl& other : kForm1.Controls) {
      if (other.Kind == ckLabel && other.Top == label.Top && &other != &label) {
        EXPECT_FALSE(other.Left > expected.left && other.Left < label.Left) << other.Name << " stands between";
      }
    }
  }
  EXPECT_EQ(kForm1.Captions.size(), static_cast<std::size_t>(std::count_if(
                                        kForm1.Controls.begin(), kForm1.Controls.end(),
                                        [](const TLaidOutControl& control) { return control.Kind == ckEdit; })));
}

TEST(Form1Layout, EachBodyHasItsOwnButtonAndTheMoonLiesOverTheEarth) {
  const struct {
    TBodyId body;
    const char* caption;
  } bodies[] = {
      {biMercury, "Меркурий"}, {biVenus, "Венера"},  {biEarth, "Земля"}, {biMoon, "Луна"},      {biMars, "Марс"},
      {biJupiter, "Юпитер"},   {biSaturn, "Сатурн"}, {biUranus, "Уран"}, {biNeptune, "Нептун"}, {biPluto, "Плутон"},
  };
  std::set<std::string> buttons;
  for (const auto& [body, caption] : bodies) {
    const TLaidOutControl& button = LaidOutControl(kForm1, BodyButtonName(body));
    EXPECT_EQ(button.Kind, ckRadioButton);
    EXPECT_STREQ(button.Text, caption);
    buttons.insert(button.Name);
  }
  EXPECT_EQ(buttons.size(), kBodyCount);

  const TLaidOutControl& earth = LaidOutControl(kForm1, "RadioButton1");
  const TLaidOutControl& moon = LaidOutControl(kForm1, "RadioButton10");
  EXPECT_EQ(earth.Top, moon.Top);
  EXPECT_LT(moon.Left, earth.Left + earth.Width);
  EXPECT_GT(StoredIndex(kForm1, "RadioButton10"), StoredIndex(kForm1, "RadioButton1"));  // later, so on top
}

// The group's screen order, which a screen reader counts and the arrow keys
// follow: the Moon stands right of the Earth in the same row.
TEST(Form1Layout, ArrowKeysGoRoundTheBodiesInScreenOrder) {
  const std::vector<std::string> onScreen = {"Меркурий", "Венера", "Земля", "Луна",   "Марс",
                                             "Юпитер",   "Сатурн", "Уран",  "Нептун", "Плутон"};
  std::vector<std::string> captions;
  for (const std::size_t index : RadioGroupOrder(kForm1)) captions.push_back(kForm1.Controls[index].Text);
  EXPECT_EQ(captions, onScreen);

  const auto caption = [](std::size_t index) { return std::string(kForm1.Controls[index].Text); };
  const auto button = [](std::string_view text) {
    for (std::size_t i = 0; i < kForm1.Controls.size(); ++i) {
      if (kForm1.Controls[i].Kind == ckRadioButton && kForm1.Controls[i].Text == text) return i;
    }
    throw std::out_of_range(std::string(text));
  };
  const struct {
    const char* from;
    TArrowKey key;
    const char* to;
  } moves[] = {
      {"Земля", akDown, "Луна"},      {"Земля", akRight, "Луна"},      {"Земля", akUp, "Венера"},
      {"Земля", akLeft, "Венера"},    {"Луна", akDown, "Марс"},        {"Луна", akUp, "Земля"},
      {"Плутон", akDown, "Меркурий"}, {"Плутон", akRight, "Меркурий"}, {"Меркурий", akUp, "Плутон"},
      {"Меркурий", akLeft, "Плутон"},
  };
  for (const auto& [from, key, to] : moves) {
    EXPECT_EQ(caption(RadioButtonAfterArrow(kForm1, button(from), key)), to) << from << " key " << key;
  }
  EXPECT_THROW(RadioButtonAfterArrow(kForm1, StoredIndex(kForm1, "Edit1"), akDown), std::out_of_range);
  EXPECT_THROW(RadioButtonAfterArrow(kForm2, 0, akDown), std::out_of_range);
}

TEST(Form1Layout, AnEntryKnowsItsStoredIndexAndAForeignOneIsRefused) {
  for (std::size_t i = 0; i < kForm1.Controls.size(); ++i) EXPECT_EQ(StoredIndex(kForm1, kForm1.Controls[i]), i);
  const TLaidOutControl foreign{"Edit1", ckEdit, 0, 0, 1, 1, 0, ""};
  EXPECT_THROW(StoredIndex(kForm1, foreign), std::out_of_range);
}

// A window's controls as plain values, by name.
class PlainControls : public TControlValues {
 public:
  PlainControls() {
    for (const TLaidOutControl& control : kForm1.Controls) texts_[control.Name] = control.Text;
    checked_ = kForm1.CheckedButton;
  }
  std::string Text(const TLaidOutControl& control) const override { return texts_.at(control.Name); }
  void SetText(const TLaidOutControl& control, const std::string& text) override {
    texts_.at(control.Name) = text;
    written.push_back(control.Name);
  }
  bool Checked(const TLaidOutControl& control) const override { return checked_ == control.Name; }

  std::map<std::string, std::string> texts_;
  std::string checked_;
  std::vector<std::string> written;
};

TEST(Form1Fields, APressWritesTheThirteenFieldsOfTheirEdits) {
  PlainControls controls;
  TForm1Fields form(controls);
  form.Button1Click(nullptr);
  const std::vector<std::pair<std::string, const char*>> shown = {
      {"Edit3", initial_earth::Radius},
      {"Edit4", initial_earth::Mu},
      {"Edit18", initial_earth::Propellant},
      {"Edit16", initial_earth::DVTotal},
      {"Edit15", initial_earth::DVPlane},
      {"Edit7", initial_earth::V1},
      {"Edit8", initial_earth::V2},
      {"Edit9", initial_earth::DVSum},
      {"Edit5", initial_earth::DV1},
      {"Edit6", initial_earth::DV2},
      {"Edit10", initial_earth::TransferTime},
      {"Edit11", initial_earth::TransferHours},
      {"Edit12", initial_earth::TransferDays},
  };
  ASSERT_EQ(controls.written.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(controls.written[i], shown[i].first);
    EXPECT_EQ(controls.texts_[shown[i].first], shown[i].second) << shown[i].first;
  }
}

TEST(Form1Fields, EachBodyIsAskedOfItsButton) {
  const std::pair<const char*, const char*> radii[] = {
      {"RadioButton6", "2440"},  {"RadioButton5", "6052"},  {"RadioButton1", "6371"},  {"RadioButton10", "1737.4"},
      {"RadioButton3", "3390"},  {"RadioButton2", "69911"}, {"RadioButton4", "58232"}, {"RadioButton7", "25362"},
      {"RadioButton8", "24622"}, {"RadioButton9", "1195"},
  };
  for (const auto& [button, radius] : radii) {
    PlainControls controls;
    controls.checked_ = button;
    TForm1Fields form(controls);
    form.Button1Click(nullptr);
    EXPECT_EQ(controls.texts_["Edit3"], radius) << button;
  }
}

// A front end's form with no toolkit: its controls are their stored entries
// and plain values. The shared TForm1 over it binds each published control
// to the control of its name, and a press of Button1 runs the command.
class PlainForm : public PlainControls {
 public:
  using TEdit = const TLaidOutControl;
  using TLabel = const TLaidOutControl;
  using TRadioButton = const TLaidOutControl;
  using TButton = const TLaidOutControl;

  explicit PlainForm(const TStoredForm& layout) : layout_(layout) {}
  virtual ~PlainForm() = default;

  template <class Kind>
  Kind* Find(std::string_view name) const {
    return &LaidOutControl(layout_, name);
  }
  // As a front end presses a push button.
  void Press(const char* name) { PressButton(*this, LaidOutControl(layout_, name)); }

  virtual void ButtonClick(const TLaidOutControl& /*button*/) {}

 private:
  const TStoredForm& layout_;
};
static_assert(TFrontEndForm<PlainForm>);

TEST(Form1Fields, TheSharedMainFormBindsItsControlsAndRunsTheCommandOnButton1) {
  TMainForm<PlainForm> form;
  const std::pair<const TLaidOutControl*, const char*> published[] = {
      {form.Edit1, "Edit1"},     {form.Edit17, "Edit17"},   {form.Label15, "Label15"},
      {form.Label16, "Label16"}, {form.Label21, "Label21"}, {form.RadioButton10, "RadioButton10"},
      {form.Button1, "Button1"},
  };
  for (const auto& [control, name] : published) EXPECT_STREQ(control->Name, name);
  form.Press("Edit1");  // not a push button: nothing
  EXPECT_TRUE(form.written.empty());
  form.Press("Button1");
  EXPECT_EQ(form.written.size(), 13u);
  EXPECT_EQ(form.texts_["Edit18"], initial_earth::Propellant);
}

// The messages that the error box of a front end with no toolkit was given.
std::vector<std::string> shownFailures;

// A failure of the command ends at the press: shown once, and the form goes
// on, the next press running the command again.
TEST(Form1Fields, AFailedPressIsShownInTheErrorBoxAndTheFormGoesOn) {
  shownFailures.clear();
  TMainForm<PlainForm> form;
  form.texts_["Edit1"] = "";
  form.Press("Button1");
  EXPECT_EQ(shownFailures, std::vector<std::string>{"'' is not a valid floating point value"});
  form.texts_["Edit1"] = "100";
  form.Press("Button1");
  EXPECT_EQ(shownFailures.size(), 1u);
  EXPECT_EQ(form.texts_["Edit18"], initial_earth::Propellant);
}

// The last-resort box of a front end with no toolkit: it notes the failure
// and, instead of ending the process, throws that note to the test.
struct TFatalShown {
  std::string kind;
};

// An application object as a browser's would be: Run returns at once, and
// the forms live on in the object.
class PlainApplication : public TFormOwner<PlainForm> {
 public:
  int Run() {
    ++runs;
    return 0;
  }
  int runs = 0;
  std::vector<PlainForm*> mainForms;
  std::size_t FormCount() const { return Forms().size(); }

 protected:
  void MainFormCreated(PlainForm& form) override { mainForms.push_back(&form); }
};
static_assert(TFrontEndApplication<PlainApplication, TMainForm<PlainForm>, TSecondForm<PlainForm>>);

// A second form that cannot be made, as when memory has run out.
class UnmadeForm : public PlainForm {
 public:
  UnmadeForm() : PlainForm(kForm2) { throw std::bad_alloc(); }
};

TEST(Startup, TheMainFormFirstThenTheSecondThenTheLoop) {
  PlainApplication application;
  TMainForm<PlainForm>* form1 = nullptr;
  TSecondForm<PlainForm>* form2 = nullptr;
  EXPECT_EQ(RunForms(application, form1, form2), 0);
  ASSERT_NE(form1, nullptr);
  ASSERT_NE(form2, nullptr);
  EXPECT_EQ(application.MainForm(), form1);
  EXPECT_EQ(application.mainForms, std::vector<PlainForm*>{form1});
  EXPECT_EQ(application.FormCount(), 2u);
  EXPECT_EQ(application.runs, 1);
  // What Run left behind stays usable: the forms are the application's.
  form1->Press("Button1");
  EXPECT_EQ(form1->texts_["Edit3"], initial_earth::Radius);
}

TEST(Startup, AFailureWhileTheFormsAreMadeEndsInTheLastResortBoxBeforeTheLoop) {
  PlainApplication application;
  TMainForm<PlainForm>* form1 = nullptr;
  UnmadeForm* form2 = nullptr;
  try {
    RunForms(application, form1, form2);
    ADD_FAILURE() << "no last-resort box";
  } catch (const TFatalShown& shown) {
    EXPECT_EQ(shown.kind, "std::bad_alloc");
  }
  EXPECT_EQ(application.runs, 0);
  EXPECT_EQ(form2, nullptr);
}

TEST(Form1Fields, AFailureLeavesTheLaterFieldsAsTheyWere) {
  PlainControls controls;
  controls.texts_["Edit1"] = "";
  controls.texts_["Edit18"] = "old";
  TForm1Fields form(controls);
  EXPECT_THROW(form.Button1Click(nullptr), EConvertError);
  EXPECT_EQ(controls.written, (std::vector<std::string>{"Edit3", "Edit4"}));
  EXPECT_EQ(controls.texts_["Edit18"], "old");
}

}  // namespace

void ShowFatalFailure(const std::exception& failure) { throw TFatalShown{FatalFailureOf(failure).Kind}; }
void ShowFailure(const Exception& failure) { shownFailures.push_back(failure.Message()); }
