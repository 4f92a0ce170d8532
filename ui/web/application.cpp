#include "ui/web/application.h"

#include <emscripten/emscripten.h>

#include "convert/fixed4.h"

// clang-format off
EM_JS(void, ManevrListenForLanguages, (), {
  window.addEventListener("languagechange", () => _manevr_LanguageChange());
});
// clang-format on

// The page's counterpart of the desktop's announcement of new regional
// settings.
extern "C" EMSCRIPTEN_KEEPALIVE void manevr_LanguageChange() { ReadDecimalPointChar(); }

TApplication::TApplication() {
  StartApplication();
  ManevrListenForLanguages();
}

int TApplication::Run() {
  if (TForm* main = MainForm()) main->Show();
  return 0;
}
