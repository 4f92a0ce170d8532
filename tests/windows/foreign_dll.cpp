// A DLL of the build's own, which no Windows has: a program that imports it
// is what the import check must refuse.
extern "C" __declspec(dllexport) int ForeignAnswer() { return 42; }
