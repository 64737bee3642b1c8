#pragma once
// What the in-process window tests share: blocks as the program allocates
// them, files built beside the test, the program's own resources and a
// stand-in for the hidden main window.
#include <windows.h>

#include <string>

namespace lvt {

// Committed, zero-filled memory, freed with FreeTestBlock.
void* AllocateTestBlock(size_t size);
void FreeTestBlock(void* block);

// A file in the folder of the test executable.
std::wstring BesideTest(const wchar_t* file);

// Lurventiko_Tools64.exe, built beside the test, as a resource image: its
// dialog templates and menus. Null when it is missing.
HMODULE LoadProgramResources();

// Registers a window class with the given procedure (once per suite) and
// creates a hidden 50 x 50 popup of it, the main window of the test.
void RegisterTestMainClass(const wchar_t* className, WNDPROC proc);
HWND CreateTestMainWindow(const wchar_t* className);

} // namespace lvt
