// The error boxes, the one place where failures meet the user.
//
// ShowFailure reports a failure that the handling of a window message caught:
// a modal box with the stop icon, one OK button, the application's title as
// caption and the message with the period rule of FailureBoxText. It returns
// once the user has closed the box; the window that had the focus gets it
// back.
//
//   ShowFailure(EZeroDivide());   // "Floating point division by zero."
//
// ShowFatalFailure reports a failure that nothing caught, in the box
// "Application Error" with FatalFailureText, and ends the process with exit
// code 1. A failure of the Exception family is named by its kind; any other
// exception, such as std::bad_alloc, by its C++ type, with its what() as
// the message:
//
//   ShowFatalFailure(std::bad_alloc());   // "Exception std::bad_alloc in module manevr at ...\nstd::bad_alloc."
//
// The application's title is derived once at start-up from the running
// executable (ApplicationTitle) and kept as the application's name, from
// where the boxes read it back.
//
// Each front end implements these three in convert/<platform>/ and runs the
// handling of every window message in GuardMessage (the rest of its duties:
// ui/front_end.h):
//
//   LRESULT result = 0;
//   GuardMessage([&] { result = form->OnMessage(message, wParam, lParam); });
#pragma once

#include <exception>

#include "convert/arithmetic.h"

// Needs the application object to exist.
void DeriveApplicationTitle();

void ShowFailure(const Exception& failure);

// The place that the box names is where the failure was met: the caller's
// return address, as an offset into the module that holds it.
[[noreturn]] void ShowFatalFailure(const std::exception& failure);

// The handling of one window message ends here: a failure that `handle`
// lets through, of the Exception family or any other std::exception (shown
// by its what()), is shown by ShowFailure and dropped, and the loop goes on.
template <class Handler>
void GuardMessage(Handler&& handle) {
  try {
    handle();
  } catch (const Exception& failure) {
    ShowFailure(failure);
  } catch (const std::exception& failure) {
    ShowFailure(Exception(failure.what()));
  }
}
