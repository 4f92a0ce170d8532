// What every front end's application object shares: the forms it owns, the
// first of them its main form, and the work of the start-up that follows
// the platform's own.
//
//   class TApplication : public TFormOwner<TForm> {
//     TApplication() { /* the platform's start */ StartApplication(); }
//     void MainFormCreated(TForm& form) override { /* closing it ends Run */ }
//   };
//   application.CreateForm(Form1);   // Form1 is the main form
//   application.CreateForm(Form2);   // a further form, owned too
//
// The forms live on the heap as long as their owner, or until DestroyForms,
// wherever the message loop runs.
#pragma once

#include <concepts>
#include <memory>
#include <utility>
#include <vector>

#include "convert/arithmetic.h"
#include "convert/error_box.h"
#include "convert/fixed4.h"

// After the platform's own start, so that nothing it loaded changes the
// mode: the arithmetic mode, the regional decimal separator and the
// application's title. Needs the application object to exist.
inline void StartApplication() {
  ResetArithmetic();
  ReadDecimalPointChar();
  DeriveApplicationTitle();
}

template <class Form>
class TFormOwner {
 public:
  // The front end's form, the base of TForm1 and TForm2.
  using TForm = Form;

  // Further arguments go to the form's constructor, which hands them to the
  // front end's form after the layout (the Win32 form's owner window).
  template <std::derived_from<Form> Created, class... Context>
  void CreateForm(Created*& reference, Context&&... context) {
    auto form = std::make_unique<Created>(std::forward<Context>(context)...);
    reference = form.get();
    if (forms_.empty()) MainFormCreated(*form);
    forms_.push_back(std::move(form));
  }

  Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

 protected:
  TFormOwner() = default;
  ~TFormOwner() = default;
  TFormOwner(const TFormOwner&) = delete;
  TFormOwner& operator=(const TFormOwner&) = delete;

  // The first form is made: closing it is to end the message loop.
  virtual void MainFormCreated(Form& form) = 0;
  const std::vector<std::unique_ptr<Form>>& Forms() const { return forms_; }
  // Before the platform's own end, where the forms must not outlive it.
  void DestroyForms() { forms_.clear(); }

 private:
  std::vector<std::unique_ptr<Form>> forms_;
};
