/*
 * Builds the second form from the stored layout kForm2 alone.
 */
#include "ui/qt/Unit2.h"

TForm2::TForm2() : TForm(kForm2) {}
