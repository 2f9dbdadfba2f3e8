// HostFiles: files the engine stores in three folders of the machine.
//
//   Documents  the user's documents directory
//   Caches     the user's cache directory for Penolith
//   Temp       the process's private temporary directory (mode 0700, removed
//              when the process exits)
// (foundation/StandardDirectories.h says where each one is.)
//
// Paths are relative to their folder and must name something inside it: an
// empty path, an absolute one, or one whose ".." components climb out of the
// folder (or land on the folder itself) is refused with a log line.
//
// Temp files are compressed: WriteDataInTemp writes a gzip stream (Gzip.h; an
// empty data object gives an empty file) and CreateDataWithContentsOfTempFile
// inflates gzip or zlib streams and answers any other file's bytes unchanged;
// a file that has a gzip or zlib header but does not inflate answers null.
// Documents and Caches files are stored as given.
//
// Writes replace the file atomically: the bytes go to a side file in the same
// folder, renamed over the target once complete, so a failed write leaves the
// old file as it was. Deletes remove regular files only. Read functions answer
// a new HostData owned by the caller, or null when the file cannot be read.
// No state; any thread. Two writers must not write the same path at once.
#pragma once

#include "runtime/HostData.h"

HostData CreateDataWithContentsOfDocumentsFile(JNIEnv* env, const char* path);
HostData CreateDataWithContentsOfCachesFile(JNIEnv* env, const char* path);
HostData CreateDataWithContentsOfTempFile(JNIEnv* env, const char* path);

// `data` is borrowed. Answer whether the file now holds the data.
bool WriteDataInDocuments(JNIEnv* env, HostData data, const char* path);
bool WriteDataInCaches(JNIEnv* env, HostData data, const char* path);
bool WriteDataInTemp(JNIEnv* env, HostData data, const char* path);

// Answer whether a file was removed.
bool DeleteDocumentsFile(JNIEnv* env, const char* path);
bool DeleteCachesFile(JNIEnv* env, const char* path);
bool DeleteTempFile(JNIEnv* env, const char* path);

// Debugging aid: writes premultiplied RGBA pixels (rows of width * 4 bytes)
// as a PNG file into the temporary folder and logs "Written at <path>".
void WritePixels(const void* rgba, int32_t width, int32_t height, const char* fileName);
