/* native_floor: the system calls that the library's algorithms need, made
 * natively on Linux, as the floor that the benchmarks compare with.
 *
 *   native_floor wipe ROUNDS PATH   every file below PATH (or PATH itself):
 *       open, per region the three patterns written ROUNDS times, each
 *       write followed by fsync, the last byte first, then every 64 KiB
 *       region; 26 renames in its folder; unlink. Folders are removed
 *       after their contents, PATH itself last.
 *   native_floor clean PATH         everything below PATH: listed, a file
 *       whose mode forbids writing made writable (the attribute change),
 *       unlinked, each folder removed after its contents; PATH stays.
 *
 * Prints: seconds=S files=N
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { kBlock = 65536, kPatterns = 3, kLetters = 26 };

static unsigned char patterns[kPatterns][kBlock];
static unsigned rounds;
static unsigned long files;

static int fail(const char *what, const char *name) {
    fprintf(stderr, "native_floor: %s %s\n", what, name);
    return -1;
}

static int overwrite(int fd, off_t at, size_t length) {
    for (unsigned round = 0; round < rounds; ++round) {
        for (int p = 0; p < kPatterns; ++p) {
            if (pwrite(fd, patterns[p], length, at) != (ssize_t)length) return -1;
            if (fsync(fd) != 0) return -1;
        }
    }
    return 0;
}

/* One file in the open folder dir: overwritten, renamed 26 times, unlinked. */
static int wipe_file(int dir, const char *name) {
    int fd = openat(dir, name, O_WRONLY | O_NOFOLLOW);
    if (fd < 0) return fail("cannot open", name);
    struct stat st;
    if (fstat(fd, &st) != 0) return fail("cannot stat", name);
    if (st.st_size > 0) {
        const off_t last = st.st_size - 1;
        if (overwrite(fd, last, 1) != 0) return fail("cannot overwrite", name);
        for (off_t done = 0; done < last;) {
            const size_t block = last - done < kBlock ? (size_t)(last - done) : kBlock;
            if (overwrite(fd, done, block) != 0) return fail("cannot overwrite", name);
            done += block;
        }
    }
    close(fd);
    char from[256], to[256];
    snprintf(from, sizeof from, "%s", name);
    for (int letter = 0; letter < kLetters; ++letter) {
        snprintf(to, sizeof to, "%s", name);
        for (char *c = to; *c; ++c) {
            if (*c != '.') *c = (char)('A' + letter);
        }
        if (renameat(dir, from, dir, to) != 0) break;
        memcpy(from, to, sizeof from);
    }
    if (unlinkat(dir, from, 0) != 0) return fail("cannot unlink", from);
    ++files;
    return 0;
}

static int clean_file(int dir, const char *name) {
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && (st.st_mode & S_IWUSR) == 0) {
        fchmodat(dir, name, st.st_mode | S_IWUSR, 0);
    }
    if (unlinkat(dir, name, 0) != 0) return fail("cannot unlink", name);
    ++files;
    return 0;
}

/* Files first, then each folder walked and removed, as the library walks. */
static int walk(int dir, int wiping) {
    DIR *listing = fdopendir(dup(dir));
    if (listing == NULL) return fail("cannot list", "a folder");
    struct dirent *entry;
    char (*folders)[256] = NULL;
    size_t count = 0, capacity = 0;
    while ((entry = readdir(listing)) != NULL) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        if (entry->d_type == DT_DIR) {
            if (count == capacity) {
                capacity = capacity ? capacity * 2 : 16;
                folders = realloc(folders, capacity * sizeof *folders);
            }
            snprintf(folders[count++], 256, "%s", entry->d_name);
            continue;
        }
        if ((wiping ? wipe_file : clean_file)(dir, entry->d_name) != 0) return -1;
    }
    closedir(listing);
    for (size_t i = 0; i < count; ++i) {
        int sub = openat(dir, folders[i], O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (sub < 0) return fail("cannot open folder", folders[i]);
        if (walk(sub, wiping) != 0) return -1;
        close(sub);
        if (unlinkat(dir, folders[i], AT_REMOVEDIR) != 0) return fail("cannot remove", folders[i]);
    }
    free(folders);
    return 0;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char **argv) {
    const int wiping = argc == 4 && strcmp(argv[1], "wipe") == 0;
    if (!wiping && !(argc == 3 && strcmp(argv[1], "clean") == 0)) {
        fprintf(stderr, "usage: native_floor wipe ROUNDS PATH | native_floor clean PATH\n");
        return 2;
    }
    const char *path = argv[argc - 1];
    if (wiping) rounds = (unsigned)strtoul(argv[2], NULL, 10);
    memset(patterns[1], 0xFF, kBlock);
    srand((unsigned)time(NULL));
    for (int i = 0; i < kBlock; ++i) patterns[2][i] = (unsigned char)(rand() & 0xFF);

    const double start = now();
    struct stat st;
    if (lstat(path, &st) != 0) return fail("no such path", path), 1;
    int result;
    if (S_ISDIR(st.st_mode)) {
        int dir = open(path, O_RDONLY | O_DIRECTORY);
        if (dir < 0) return fail("cannot open folder", path), 1;
        result = walk(dir, wiping);
        close(dir);
        if (result == 0 && wiping && rmdir(path) != 0) result = fail("cannot remove", path);
    } else {
        char *copy = strdup(path);
        char *slash = strrchr(copy, '/');
        const char *name = slash ? slash + 1 : copy;
        if (slash) *slash = '\0';
        int dir = open(slash ? (*copy ? copy : "/") : ".", O_RDONLY | O_DIRECTORY);
        if (dir < 0) return fail("cannot open folder of", path), 1;
        result = wiping ? wipe_file(dir, name) : clean_file(dir, name);
        close(dir);
        free(copy);
    }
    printf("seconds=%.3f files=%lu\n", now() - start, files);
    return result == 0 ? 0 : 1;
}
