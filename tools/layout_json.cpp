// Prints the main window's stored layout as one JSON object, for the tests
// of front ends that are not C++ (the web page's), so that they hold what
// they see to the layout itself and not to a copy of it:
//
//   {"caption": "...", "clientWidth": 675, "clientHeight": 418,
//    "checkedButton": "RadioButton1", "radioGroup": "Небесное тело", "stopIcon": "Ошибка",
//    "controls": [{"name": "Label1", "kind": "label", "left": 128, "top": 24,
//                  "width": 0, "height": 0, "tabOrder": -1, "text": "h1 (км)"}, ...],
//    "captions": [{"label": "Label1", "field": "Edit1"}, ...],
//    "bodyButtons": ["RadioButton1", ...],   (indexed by TBodyId)
//    "radioGroupOrder": ["RadioButton6", ...]}   (RadioGroupOrder: the arrow keys' order)
#include <cstdio>
#include <string>

#include "convert/error_text.h"
#include "tools/json_text.h"
#include "ui/layout.h"

namespace {

const char* KindName(TControlKind kind) {
  static constexpr const char* kNames[] = {"label", "edit", "radio", "button"};
  return kNames[kind];
}

}  // namespace

int main() {
  const TStoredForm& form = kForm1;
  std::string out = "{\"caption\": " + JsonText(form.Frame.Caption) +
                    ", \"clientWidth\": " + std::to_string(form.Frame.ClientWidth()) +
                    ", \"clientHeight\": " + std::to_string(form.Frame.ClientHeight()) +
                    ", \"checkedButton\": " + JsonText(form.CheckedButton) +
                    ", \"radioGroup\": " + JsonText(form.RadioGroup) + ", \"stopIcon\": " + JsonText(kStopIconName) +
                    ",\n \"controls\": [";
  const char* separator = "\n  ";
  for (const TLaidOutControl& c : form.Controls) {
    out += separator;
    out += "{\"name\": " + JsonText(c.Name) + ", \"kind\": \"" + KindName(c.Kind) +
           "\", \"left\": " + std::to_string(c.Left) + ", \"top\": " + std::to_string(c.Top) +
           ", \"width\": " + std::to_string(c.Width) + ", \"height\": " + std::to_string(c.Height) +
           ", \"tabOrder\": " + std::to_string(c.TabOrder) + ", \"text\": " + JsonText(c.Text) + "}";
    separator = ",\n  ";
  }
  out += "],\n \"captions\": [";
  separator = "\n  ";
  for (const TFieldCaption& c : form.Captions) {
    out += separator;
    out += "{\"label\": " + JsonText(c.Label) + ", \"field\": " + JsonText(c.Field) + "}";
    separator = ",\n  ";
  }
  out += "],\n \"bodyButtons\": [";
  for (std::size_t body = 0; body < kBodyCount; ++body) {
    out += (body ? ", " : "") + JsonText(BodyButtonName(static_cast<TBodyId>(body)));
  }
  out += "],\n \"radioGroupOrder\": [";
  separator = "";
  for (const std::size_t i : RadioGroupOrder(form)) {
    out += separator + JsonText(form.Controls[i].Name);
    separator = ", ";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
