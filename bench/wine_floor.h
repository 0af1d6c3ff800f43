// The system calls that the library's algorithms need, made by the bench
// host itself through Win32 (no library, no trace lines, no link checks):
// what the platform under the library costs, beside the native floor.
#pragma once

namespace kbench {

// Every file below path (or path itself): opened once, each region's
// patterns written 3 x rounds times with a flush after each write, the last
// byte first; renamed 26 times through its handle in its folder's handle;
// deleted through the handle. Folders removed after their contents, path
// last. The seconds it took; negative when something failed.
double WineFloorWipe(const char* path, unsigned rounds, unsigned* files);

// Everything below path: listed, opened once, its attributes cleared when
// one is set, deleted through the handle; folders removed after their
// contents. path stays.
double WineFloorClean(const char* path, unsigned* files);

}  // namespace kbench
