// Imports ForeignAnswer from foreign_dll.dll (foreign_dll.cpp).
extern "C" __declspec(dllimport) int ForeignAnswer();

int main() { return ForeignAnswer() == 42 ? 0 : 1; }
