/*
 * kestrune_codes.h - a named constant for every result code of Kestrune.dll.
 *
 * Generated from the library's lists of result codes, like
 * docs/result-codes.md (tools/result_codes_doc --header); do not edit by
 * hand, run scripts/update-docs.sh. kestrune.h includes it.
 *
 * A failure is (site << 16) | kind: KESTRUNE_KIND_REFUSED (0xA002) when an
 * input is missing, empty, out of range or names nothing, KESTRUNE_KIND_FAILED
 * (0xA001) when an operation on the system failed. Each name is the
 * export's name followed by what happened; the codes are grouped by export.
 */
#ifndef KESTRUNE_CODES_H
#define KESTRUNE_CODES_H

#define KESTRUNE_SUCCESS 0x00000000u

/* SetUserPw */
#define KESTRUNE_SET_USER_PW_NO_PASSWORD 0x023DA002u /* refused: the password is absent or empty, or a text is longer than 259 characters */

/* GetUserPw */
#define KESTRUNE_GET_USER_PW_NO_BUFFER 0x0261A002u /* refused: the password buffer is absent */

/* Kestrune2 */
#define KESTRUNE_KESTRUNE2_BAD_PASSES 0x0287A002u /* refused: the pass count is negative (as a signed 32-bit number): nothing is wiped */
#define KESTRUNE_KESTRUNE2_FILES_LEFT 0x0292A001u /* failed: a file it found was left in place (held by another program, not writable, changed since it was listed, or a link the system shows as a file); the others were wiped */

/* Kestrune */
#define KESTRUNE_KESTRUNE_NO_PATH 0x02A0A002u /* refused: the path is absent, holds a double quote or is longer than 259 characters */
#define KESTRUNE_KESTRUNE_BAD_PASSES 0x02A1A002u /* refused: the pass count is not greater than 0 */
#define KESTRUNE_KESTRUNE_OUTPUT_PIPE 0x02E0A001u /* failed: the output pipe cannot be created */
#define KESTRUNE_KESTRUNE_INPUT_PIPE 0x02EAA001u /* failed: the input pipe cannot be created */
#define KESTRUNE_KESTRUNE_START 0x030EA001u /* failed: kestrune.exe beside the host cannot be started */
#define KESTRUNE_KESTRUNE_PEEK 0x032AA001u /* failed: peeking at the wiper's output failed */
#define KESTRUNE_KESTRUNE_READ 0x033CA001u /* failed: reading the wiper's output failed */
#define KESTRUNE_KESTRUNE_WIPER_FAILED 0x034EA001u /* failed: kestrune.exe ended with a failure (nothing found, a file it could not wipe, a folder or link it could not remove) or was ended from outside: what the path named may still be there */

/* SafeFree */
#define KESTRUNE_SAFE_FREE_NO_PATH 0x0387A002u /* refused: the path is absent, holds a double quote or is longer than 259 characters */
#define KESTRUNE_SAFE_FREE_BAD_PASSES 0x0388A002u /* refused: the pass count is not greater than 0 */
#define KESTRUNE_SAFE_FREE_OUTPUT_PIPE 0x03CAA001u /* failed: the output pipe cannot be created */
#define KESTRUNE_SAFE_FREE_INPUT_PIPE 0x03D4A001u /* failed: the input pipe cannot be created */
#define KESTRUNE_SAFE_FREE_START 0x03F7A001u /* failed: kestrune.exe beside the host cannot be started */
#define KESTRUNE_SAFE_FREE_PEEK 0x0413A001u /* failed: peeking at the wiper's output failed */
#define KESTRUNE_SAFE_FREE_READ 0x0425A001u /* failed: reading the wiper's output failed */
#define KESTRUNE_SAFE_FREE_WIPER_FAILED 0x0437A001u /* failed: kestrune.exe ended with a failure (no such drive or folder, the fill could not be written or removed) or was ended from outside: the free space may not be overwritten whole */

/* SetOptionWipeNum */
#define KESTRUNE_SET_OPTION_WIPE_NUM_NOT_WRITTEN 0x0483A001u /* failed: the pass count could not be written to options.ini */

/* SetOptionFreeNum */
#define KESTRUNE_SET_OPTION_FREE_NUM_NOT_WRITTEN 0x04A0A001u /* failed: the pass count could not be written to options.ini */

/* CreateMountPath */
#define KESTRUNE_CREATE_MOUNT_PATH_NO_DOCUMENTS 0x04E6A001u /* failed: the documents folder cannot be obtained (or leaves no room for the private folder's path) */
#define KESTRUNE_CREATE_MOUNT_PATH_BAD_INDEX 0x0505A002u /* refused: the folder index is outside 0 to 4 */
#define KESTRUNE_CREATE_MOUNT_PATH_PATH_NOT_WRITTEN 0x051FA001u /* failed: "path" cannot be written to mount.ini */
#define KESTRUNE_CREATE_MOUNT_PATH_DRIVER_NOT_WRITTEN 0x0526A001u /* failed: "driver" cannot be written to mount.ini */

/* MountDisk */
#define KESTRUNE_MOUNT_DISK_BAD_INDEX 0x059EA002u /* refused: the folder index is outside 0 to 4 */
#define KESTRUNE_MOUNT_DISK_NO_RECORD 0x05ABA001u /* failed: "driver" is still empty after the folder was set up */
#define KESTRUNE_MOUNT_DISK_QUERY_NOT_STARTED 0x05E5A001u /* failed: the launcher for the drive query cannot be started */
#define KESTRUNE_MOUNT_DISK_QUERY_NO_ANSWER 0x05F4A001u /* failed: the drive query gave no answer */
#define KESTRUNE_MOUNT_DISK_NO_FREE_DRIVE 0x0622A001u /* failed: every drive from C: to Z: is in use */
#define KESTRUNE_MOUNT_DISK_NO_PATH 0x0626A001u /* failed: first mapping: "path" is missing, is no plain full path of at most 259 characters, names a root or a folder of the system or the user, or cannot be put on a command line */
#define KESTRUNE_MOUNT_DISK_REVEAL_FAILED 0x062AA001u /* failed: first mapping: the folder cannot be made visible, or it was deleted and cannot be created again */
#define KESTRUNE_MOUNT_DISK_LAUNCHER_NOT_STARTED 0x0655A001u /* failed: first mapping: the launcher cannot be started */
#define KESTRUNE_MOUNT_DISK_COMMAND_NOT_STARTED 0x0672A001u /* failed: first mapping: cmd.exe cannot be started */
#define KESTRUNE_MOUNT_DISK_AGAIN_NO_PATH 0x06D7A001u /* failed: mapping again: "path" is missing, is no plain full path of at most 259 characters, names a root or a folder of the system or the user, or cannot be put on a command line */
#define KESTRUNE_MOUNT_DISK_AGAIN_REVEAL_FAILED 0x06DBA001u /* failed: mapping again: the folder cannot be made visible, or it was deleted and cannot be created again */
#define KESTRUNE_MOUNT_DISK_AGAIN_COMMAND_NOT_STARTED 0x06F4A001u /* failed: mapping again: cmd.exe cannot be started */

/* MountDisk2 */
#define KESTRUNE_MOUNT_DISK2_BAD_INDEX 0x072DA002u /* refused: the folder index is outside 0 to 4 */
#define KESTRUNE_MOUNT_DISK2_BAD_LETTER 0x0730A002u /* refused: the drive letter is not a letter from A to Z */
#define KESTRUNE_MOUNT_DISK2_LETTER_IN_USE 0x0731A002u /* refused: first mapping: the system lists a drive of that letter (nothing is started, recorded or labelled) */
#define KESTRUNE_MOUNT_DISK2_NO_RECORD 0x073AA001u /* failed: "driver" is still empty after the folder was set up */
#define KESTRUNE_MOUNT_DISK2_NO_PATH 0x0743A001u /* failed: first mapping: "path" is missing, is no plain full path of at most 259 characters, names a root or a folder of the system or the user, or cannot be put on a command line */
#define KESTRUNE_MOUNT_DISK2_REVEAL_FAILED 0x074EA001u /* failed: first mapping: the folder cannot be made visible */
#define KESTRUNE_MOUNT_DISK2_FOLDER_RECREATED 0x0753A001u /* failed: first mapping: the folder was missing (its contents are gone) and has been created again, empty; the next call maps it */
#define KESTRUNE_MOUNT_DISK2_LAUNCHER_NOT_STARTED 0x077EA001u /* failed: first mapping: the launcher cannot be started */
#define KESTRUNE_MOUNT_DISK2_COMMAND_NOT_STARTED 0x079AA001u /* failed: first mapping: cmd.exe cannot be started */
#define KESTRUNE_MOUNT_DISK2_AGAIN_NO_PATH 0x07DCA001u /* failed: mapping again: "path" is missing, is no plain full path of at most 259 characters, names a root or a folder of the system or the user, or cannot be put on a command line */
#define KESTRUNE_MOUNT_DISK2_AGAIN_REVEAL_FAILED 0x07E0A001u /* failed: mapping again: the folder cannot be made visible */
#define KESTRUNE_MOUNT_DISK2_AGAIN_FOLDER_RECREATED 0x07E5A001u /* failed: mapping again: the folder was missing (its contents are gone) and has been created again, empty; the next call maps it */
#define KESTRUNE_MOUNT_DISK2_AGAIN_COMMAND_NOT_STARTED 0x07FFA001u /* failed: mapping again: cmd.exe cannot be started */

/* UnMountDisk */
#define KESTRUNE_UN_MOUNT_DISK_BAD_INDEX 0x0823A002u /* refused: the folder index is outside 0 to 4 */
#define KESTRUNE_UN_MOUNT_DISK_NO_RECORD 0x082BA001u /* failed: "driver" is missing or empty */
#define KESTRUNE_UN_MOUNT_DISK_LAUNCHER_NOT_STARTED 0x0861A001u /* failed: the launcher cannot be started */
#define KESTRUNE_UN_MOUNT_DISK_NO_PATH_AFTER_LAUNCHER 0x0869A001u /* failed: "path" is missing or may not be acted on (as for MountDisk); the drive was already unmapped (unless the record named no drive letter); nothing is hidden */
#define KESTRUNE_UN_MOUNT_DISK_COMMAND_NOT_STARTED 0x088BA001u /* failed: cmd.exe cannot be started */
#define KESTRUNE_UN_MOUNT_DISK_NO_PATH_AFTER_COMMAND 0x0893A001u /* failed: "path" is missing or may not be acted on (as for MountDisk); the drive was already unmapped (unless the record named no drive letter); nothing is hidden */

/* ResetMountRecord */
#define KESTRUNE_RESET_MOUNT_RECORD_BAD_INDEX 0x08BAA002u /* refused: the folder index is outside 0 to 4 */
#define KESTRUNE_RESET_MOUNT_RECORD_NO_RECORD 0x08C2A001u /* failed: "driver" is missing or empty */
#define KESTRUNE_RESET_MOUNT_RECORD_NO_PATH 0x08CEA001u /* failed: "path" is missing, empty or may not be acted on (as for MountDisk); nothing is hidden */

/* GetMountDiskLetter */
#define KESTRUNE_GET_MOUNT_DISK_LETTER_BAD_INDEX 0x08F1A002u /* refused: the folder index is outside 0 to 4, or the letter pointer is absent */
#define KESTRUNE_GET_MOUNT_DISK_LETTER_NO_RECORD 0x08F9A001u /* failed: "driver" is missing or empty */
#define KESTRUNE_GET_MOUNT_DISK_LETTER_NOT_MAPPED 0x08FAA001u /* failed: the folder is not mapped to a drive (the record is "none" or names no drive letter) */

/* GetMountDiskPath */
#define KESTRUNE_GET_MOUNT_DISK_PATH_NO_BUFFER 0x0902A002u /* refused: the output buffer is absent */
#define KESTRUNE_GET_MOUNT_DISK_PATH_BAD_INDEX 0x091CA002u /* refused: the folder index is outside 0 to 4 */
#define KESTRUNE_GET_MOUNT_DISK_PATH_NO_PATH 0x0924A001u /* failed: "path" is missing or empty */

/* ShellExecuteNonElevated */
#define KESTRUNE_SHELL_EXECUTE_NON_ELEVATED_NOT_STARTED 0x0954A001u /* failed: the launcher cannot be started */
#define KESTRUNE_SHELL_EXECUTE_NON_ELEVATED_NO_TARGET 0x0954A002u /* refused: the target is absent, empty or longer than 259 characters */

/* SetUnmountDiskFlag */
#define KESTRUNE_SET_UNMOUNT_DISK_FLAG_NO_APP_DATA 0x0964A001u /* failed: the application-data folder cannot be obtained */
#define KESTRUNE_SET_UNMOUNT_DISK_FLAG_NOT_WRITTEN 0x0971A001u /* failed: the start flag cannot be written */

/* CheckUnmountDisk */
#define KESTRUNE_CHECK_UNMOUNT_DISK_NO_APP_DATA 0x097AA001u /* failed: the application-data folder cannot be obtained */
#define KESTRUNE_CHECK_UNMOUNT_DISK_NO_FLAG 0x0982A001u /* failed: "start" is missing or empty */

/* GetUsingDrive */
#define KESTRUNE_GET_USING_DRIVE_NOT_STARTED 0x09DDA001u /* failed: the launcher for the drive query cannot be started */
#define KESTRUNE_GET_USING_DRIVE_NO_BUFFER 0x09DDA002u /* refused: the output buffer is absent */
#define KESTRUNE_GET_USING_DRIVE_NO_ANSWER 0x09E7A001u /* failed: the drive query gave no answer */

/* GetUsingDriveIn */
#define KESTRUNE_GET_USING_DRIVE_IN_NOT_STARTED 0x0A6EA001u /* failed: the launcher for the drive query cannot be started */
#define KESTRUNE_GET_USING_DRIVE_IN_NO_ANSWER 0x0A78A001u /* failed: the drive query gave no answer */

/* GetOptionPrivateDrive */
#define KESTRUNE_GET_OPTION_PRIVATE_DRIVE_BAD_INDEX 0x0AB8A002u /* refused: the folder index is outside 0 to 4, or the letter pointer is absent */

/* GetOptionPrivateDriveDefault */
#define KESTRUNE_GET_OPTION_PRIVATE_DRIVE_DEFAULT_BAD_INDEX 0x0AE6A002u /* refused: the folder index is outside 0 to 4, or the letter pointer is absent */

/* SetOptionPrivateDrive */
#define KESTRUNE_SET_OPTION_PRIVATE_DRIVE_BAD_INDEX 0x0B14A002u /* refused: the folder index is outside 0 to 4, or the text holds a control character (nothing is written) */
#define KESTRUNE_SET_OPTION_PRIVATE_DRIVE_NOT_WRITTEN 0x0B21A001u /* failed: the option cannot be written to options.ini */

/* InitOptionPrivateDrive */
#define KESTRUNE_INIT_OPTION_PRIVATE_DRIVE_BAD_INDEX 0x0B3FA002u /* refused: the folder index is outside 0 to 4 */
#define KESTRUNE_INIT_OPTION_PRIVATE_DRIVE_NOT_WRITTEN 0x0B46A001u /* failed: the option cannot be written to the "PrivateDisk_Default" section */

/* ScanAppInfo */
#define KESTRUNE_SCAN_APP_INFO_NO_NAME 0x0D24A002u /* refused: a definition file has no "Name" in "Information" (skipped) */
#define KESTRUNE_SCAN_APP_INFO_NO_DESCRIPTION 0x0D2AA002u /* refused: a definition file has no "Description" in "Information" (skipped) */
#define KESTRUNE_SCAN_APP_INFO_NO_VERSION 0x0D30A002u /* refused: a definition file has no "Version" in "Information" (skipped) */

/* EraseAppInfo */
#define KESTRUNE_ERASE_APP_INFO_NO_NAME 0x0D6CA002u /* refused: the application name is absent or empty */
#define KESTRUNE_ERASE_APP_INFO_UNKNOWN 0x0D79A002u /* refused: no scanned application has that name */

/* SetUserEmail */
#define KESTRUNE_SET_USER_EMAIL_NO_ADDRESS 0x0E25A002u /* refused: the address is absent, empty or longer than 259 characters */
#define KESTRUNE_SET_USER_EMAIL_NO_KEY 0x0E2EA002u /* refused: the account key cannot be created or opened */
#define KESTRUNE_SET_USER_EMAIL_NOT_WRITTEN 0x0E2FA002u /* refused: the address cannot be protected or written */

/* GetUserEmail */
#define KESTRUNE_GET_USER_EMAIL_NO_BUFFER 0x0E35A002u /* refused: the buffer is absent */
#define KESTRUNE_GET_USER_EMAIL_NOT_READ 0x0E38A002u /* refused: no address is stored, or it cannot be read */

/* IE_Delete_History */
#define KESTRUNE_IE_DELETE_HISTORY_NO_ITEM 0x0E5AA002u /* refused: the item name is absent or empty */

/* Firefox_Delete_History */
#define KESTRUNE_FIREFOX_DELETE_HISTORY_NO_ITEM 0x0E7DA002u /* refused: the item name is absent or empty */

/* Google_Delete_History */
#define KESTRUNE_GOOGLE_DELETE_HISTORY_NO_ITEM 0x0E9CA002u /* refused: the item name is absent or empty */

/* SaveUserPathCfg */
#define KESTRUNE_SAVE_USER_PATH_CFG_NOT_WRITTEN 0x12C4A001u /* failed: UserPath.ini beside the host cannot be written */

#endif /* KESTRUNE_CODES_H */
