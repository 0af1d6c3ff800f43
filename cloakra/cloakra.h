// Cloakra.dll: hides a private folder while it is not in use and makes it
// visible and usable again before it is mapped to a drive.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// hide 1: adds the hidden and system attributes; hide 0: removes them.
// The two texts are accepted for the callers' sake and never read. Revealing
// a folder that does not exist (its parent does) succeeds and creates
// nothing: there is nothing hidden to reveal. Nonzero on success; 0 when the
// folder cannot be had (hiding one that does not exist, a file in its place,
// a missing parent) or its attributes cannot be changed.
int __cdecl Cloakra_HideIt(const char* folder, const char* firstText, const char* secondText, int hide);

#ifdef __cplusplus
}
#endif
