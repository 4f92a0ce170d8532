// The page with a start-up that fails: its main form's creation throws, so
// the page shows the last-resort box (FatalBox) and stops there, as the
// program's page does when a form cannot be made. Query ?kind= chooses the
// failure: convert (EConvertError, the default) or bad_alloc.
#include <emscripten/emscripten.h>

#include <new>
#include <string>

#include "convert/arithmetic.h"
#include "ui/web/Unit2.h"
#include "ui/web/application.h"
#include "ui/web/manevr1.h"
#include "ui/startup.h"

EM_JS(bool, ManevrProbeWantsBadAlloc, (), {
  return new URLSearchParams(location.search).get("kind") === "bad_alloc";
});

namespace {

class TFailingForm1 : public TForm1 {
 public:
  TFailingForm1() {
    if (ManevrProbeWantsBadAlloc()) throw std::bad_alloc();
    throw EConvertError("'probe' is not a valid floating point value");
  }
};

TFailingForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;

}  // namespace

int main() {
  static TApplication application;
  return RunForms(application, Form1, Form2);
}
