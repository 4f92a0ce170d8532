// Writes the windows of the stored layouts (ui/layout.h) as the page's own
// markup and the stylesheet that places them, at build time, so that the
// page shows the window before any script runs and the module only binds
// to it (form.cpp). Built for Node and run by make_page.cmake:
//
//   node manevr_page.js html   -> <main id="Form1" class="form" ...>...</main>
//                                 <div id="Form2" class="form" hidden></div>
//   node manevr_page.js css    -> html:not(.flow) #Edit1 {left: 16px; ...}
//
// The document holds the controls in focus order (TabOrder), each caption
// right before the field it names, so that reading, Tab and the stored
// order agree with no positive tabindex: the browser's own order is the
// document's. The radio buttons are one group at the place of the first of
// them in focus order, in their screen order (RadioGroupOrder), and the
// group is one stop: the checked button, the others out of the focus order
// (tabindex -1, moved along with the check by the form), so that no tool
// takes an unchecked one for a target of its own. A label that captions no field
// stands before the first stop that follows it on the screen (top to
// bottom, left to right), or last. The first form is the main form, a
// <main> landmark with the window's caption as its heading.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ui/layout.h"

namespace {

// What the main form says until the module has started.
constexpr const char* kStarting = "Калькулятор запускается…";

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// TForm1's global reference is Form1.
std::string FormId(const TStoredForm& form) {
  const std::string_view name = form.ClassName;
  return std::string(name.starts_with('T') ? name.substr(1) : name);
}

const char* CaptionedField(const TStoredForm& form, const TLaidOutControl& label) {
  for (const TFieldCaption& caption : form.Captions) {
    if (std::string_view(caption.Label) == label.Name) return caption.Field;
  }
  return nullptr;
}

const char* CaptionOf(const TStoredForm& form, const TLaidOutControl& field) {
  for (const TFieldCaption& caption : form.Captions) {
    if (std::string_view(caption.Field) == field.Name) return caption.Label;
  }
  return nullptr;
}

bool OnScreenBefore(const TLaidOutControl& a, const TLaidOutControl& b) {
  return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
}

std::string Label(const TStoredForm& form, const TLaidOutControl& label) {
  const char* field = CaptionedField(form, label);
  return "<label id=\"" + Escaped(label.Name) + "\" class=\"label\"" +
         (field ? " for=\"" + Escaped(field) + "\"" : std::string()) + ">" + Escaped(label.Text) + "</label>\n";
}

std::string RadioButton(const TStoredForm& form, const TLaidOutControl& button) {
  const bool checked = form.CheckedButton != nullptr && std::string_view(form.CheckedButton) == button.Name;
  return "<label id=\"" + Escaped(button.Name) + "\" class=\"radio\"><input type=\"radio\" name=\"" +
         Escaped(FormId(form)) + "-radio\"" + (checked ? " checked" : " tabindex=\"-1\"") + ">" + Escaped(button.Text) +
         "</label>\n";
}

// A field asks for a keyboard of digits, separator and minus
// (inputmode="decimal" where the platform's decimal keyboard has a minus;
// page.js takes the hint back where it has none).
std::string Stop(const TStoredForm& form, const TLaidOutControl& control) {
  if (control.Kind == ckEdit)
    return "<input type=\"text\" id=\"" + Escaped(control.Name) + "\" class=\"edit\" value=\"" + Escaped(control.Text) +
           "\" inputmode=\"decimal\" spellcheck=\"false\" autocomplete=\"off\" autocapitalize=\"off\" "
           "autocorrect=\"off\">\n";
  if (control.Kind == ckButton)
    return "<button type=\"button\" id=\"" + Escaped(control.Name) + "\" class=\"button\">" + Escaped(control.Text) +
           "</button>\n";
  std::string group =
      "<div role=\"radiogroup\" aria-label=\"" + Escaped(form.RadioGroup ? form.RadioGroup : "") + "\">\n";
  for (const std::size_t i : RadioGroupOrder(form)) group += RadioButton(form, form.Controls[i]);
  return group + "</div>\n";
}

std::string FormHtml(const TStoredForm& form, bool main) {
  const std::string id = Escaped(FormId(form));
  if (!main) return "<div id=\"" + id + "\" class=\"form\" hidden>\n</div>\n";
  std::vector<std::size_t> stops;  // the group once, at its first button's place
  bool grouped = false;
  for (const std::size_t i : TabOrder(form)) {
    if (form.Controls[i].Kind == ckRadioButton) {
      if (grouped) continue;
      grouped = true;
    }
    stops.push_back(i);
  }
  // A label that captions no field, before the first stop after it on the screen.
  std::vector<std::string> before(stops.size() + 1);
  for (const TLaidOutControl& label : form.Controls) {
    if (label.Kind != ckLabel || CaptionedField(form, label)) continue;
    std::size_t at = stops.size();
    for (std::size_t s = 0; s < stops.size(); ++s) {
      if (OnScreenBefore(label, form.Controls[stops[s]]) &&
          (at == stops.size() || OnScreenBefore(form.Controls[stops[s]], form.Controls[stops[at]])))
        at = s;
    }
    before[at] += Label(form, label);
  }
  std::string out = "<main id=\"" + id + "\" class=\"form\" aria-labelledby=\"" + id +
                    "Caption\" aria-busy=\"true\">\n" + "<h1 id=\"" + id + "Caption\" class=\"heading\">" +
                    Escaped(form.Frame.Caption) + "</h1>\n";
  for (std::size_t s = 0; s < stops.size(); ++s) {
    const TLaidOutControl& stop = form.Controls[stops[s]];
    out += before[s];
    if (const char* caption = CaptionOf(form, stop)) out += Label(form, LaidOutControl(form, caption));
    out += Stop(form, stop);
  }
  out += before[stops.size()];
  out += "<p id=\"" + id + "Starting\" class=\"starting\">" + Escaped(kStarting) + "</p>\n";
  out += "<p id=\"" + id + "Status\" class=\"status\" role=\"status\" aria-live=\"polite\"></p>\n";
  return out + "</main>\n";
}

// Each control at its stored rectangle, a later one on top; a label's size
// is its caption's. In the flowing layout (html.flow, manevr.css) none of
// this applies.
std::string FormCss(const TStoredForm& form) {
  const std::string scope = "html:not(.flow) #";
  std::string out = scope + FormId(form) + " {width: " + std::to_string(form.Frame.ClientWidth()) +
                    "px; height: " + std::to_string(form.Frame.ClientHeight()) + "px}\n";
  for (std::size_t i = 0; i < form.Controls.size(); ++i) {
    const TLaidOutControl& c = form.Controls[i];
    out += scope + c.Name + " {left: " + std::to_string(c.Left) + "px; top: " + std::to_string(c.Top) + "px";
    if (!c.SizedToCaption())
      out += "; width: " + std::to_string(c.Width) + "px; height: " + std::to_string(c.Height) + "px";
    out += "; z-index: " + std::to_string(i + 1) + "}\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  const TStoredForm* const forms[] = {&kForm1, &kForm2};
  std::string out;
  for (const TStoredForm* form : forms) {
    if (what == "html") out += FormHtml(*form, form == forms[0]);
    else if (what == "css") out += FormCss(*form);
  }
  if (out.empty()) {
    std::fputs("usage: manevr_page html|css\n", stderr);
    return 2;
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}
