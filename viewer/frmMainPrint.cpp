// Printing and export of the page shown.

#include "frmMain.h"

// Not built yet: File > Print and File > Export stay disabled until they are.
void frmMain::DoPrint()
{
}

void frmMain::ExportText()
{
}
