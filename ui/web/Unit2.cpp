/*
 * Builds the second window from kForm2, adding no behaviour of its own.
 */
#include "ui/web/Unit2.h"

TForm2::TForm2() : TForm(kForm2, "Form2") {}
