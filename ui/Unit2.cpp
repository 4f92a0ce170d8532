/*
 * Builds a form without controls, so EndLayout has nothing to order.
 */
#include "ui/Unit2.h"

TForm2::TForm2() : TForm({201, 179, 544, 375, "Form2"}) { EndLayout(); }
