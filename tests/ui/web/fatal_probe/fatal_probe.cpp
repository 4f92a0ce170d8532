// The page with a start-up that fails: its main form's creation throws, so
// the page shows the last-resort box (FatalBox) and stops there, as the
// program's page does when a form cannot be made. Query ?kind= chooses the
// failure: convert (EConvertError, the default) or bad_alloc.
#include <emscripten/emscripten.h>

#include <new>

#include "convert/arithmetic.h"
#include "ui/web/startup.h"

// clang-format off
EM_JS(bool, ManevrProbeWantsBadAlloc, (), {
  return new URLSearchParams(location.search).get("kind") === "bad_alloc";
});
// clang-format on

namespace {

class TFailingForm1 : public TForm1 {
 public:
  TFailingForm1() {
    if (ManevrProbeWantsBadAlloc()) throw std::bad_alloc();
    throw EConvertError("'probe' is not a valid floating point value");
  }
};

TFailingForm1* FailingForm1 = nullptr;

}  // namespace

int main() {
  static TApplication application;
  return RunForms(application, FailingForm1, Form2);
}
