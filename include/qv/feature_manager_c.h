/* SPDX-License-Identifier: Apache-2.0 */
/* Copyright (c) the qvfm authors.
 *
 * qvfm's C interface: the same feature manager as qv/feature_manager.h, in
 * the same shared library, through functions that pass only C types. A host
 * written in C, in C++ built against any standard library (libc++, the old
 * libstdc++ string ABI), or in any language whose foreign-function interface
 * speaks C uses this header; it needs no C++ runtime of its own.
 *
 * Example:
 *
 *   if (qvfm_init_file("features.xml", "linux") != QVFM_STATUS_SUCCESS) {
 *     ... QVFM_STATUS_DOCUMENT_ERROR or QVFM_STATUS_FAILURE ...
 *   }
 *   if (qvfm_is_enabled("Editor/FastSave", 15)) { ... }
 *   int retries = qvfm_get_attribute_int("RetryCount", 10, 3);
 *   ...
 *   qvfm_deinit();
 *
 * Every function stands for one C++ entry point or manager operation and
 * answers exactly as it does: the same recording of queried names, the same
 * promise that an answer once handed out never changes, the same status
 * codes. The C++ header tells the rules in full; this one repeats what a
 * host needs beside each function.
 *
 * Names and values are byte strings with explicit lengths: every byte counts,
 * embedded NUL bytes too, exactly as with a std::string. NULL with length 0
 * is the empty string; NULL with a non-zero length is an argument error (see
 * each function). Texts without a length (platform, path, defaults) are
 * NUL-terminated, and NULL stands for the empty text.
 *
 * No function lets an exception out. Where the C++ operation would throw
 * (memory exhaustion, a lock that cannot be taken), the C function returns
 * the failure value its comment names.
 *
 * Ownership: the library never keeps a pointer the host passed in beyond the
 * call (qvfm_init_buffer reads the bytes during the call only). Nothing the
 * library returns needs freeing: qvfm_version() returns a static text, and
 * the listing functions lend each entry to a visitor for the duration of
 * that visitor call only.
 *
 * Thread-safety: qvfm_init_file(), qvfm_init_buffer(), qvfm_deinit() and
 * qvfm_set_feature_enabled() must run while no other call into the library
 * (through either interface) is under way. Everything else may be called
 * from any thread at any time.
 *
 * C99 or later, or C++. Includes only <stddef.h> and qv/version.h. */

#ifndef QV_FEATURE_MANAGER_C_H_
#define QV_FEATURE_MANAGER_C_H_

/* A C header: typedef and <stddef.h> are the C spellings. */
/* NOLINTBEGIN(modernize-use-using,modernize-deprecated-headers) */
#include <stddef.h>

#include "qv/version.h"

/* The export macro; the same definition as in qv/feature_manager.h. */
#ifndef QVFM_EXPORT
#if defined(_WIN32)
#if defined(QVFM_COMPILE_LIBRARY)
#define QVFM_EXPORT __declspec(dllexport)
#else
#define QVFM_EXPORT __declspec(dllimport)
#endif
#else
#define QVFM_EXPORT __attribute__((visibility("default")))
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes: the same values as qv::kStatusSuccess,
 * qv::kStatusDocumentError ("PARM": a feature document cannot be opened,
 * read or parsed) and qv::kStatusFailure ("CANT": any other failure). */
#define QVFM_STATUS_SUCCESS 0
#define QVFM_STATUS_DOCUMENT_ERROR 0x5041524D
#define QVFM_STATUS_FAILURE 0x43414E54

/* The sync state of an override push (qv::QVFMZephraSyncState). Any other
 * value behaves as QVFM_SYNC_STOPPED. */
enum { QVFM_SYNC_LOCAL_READ = 0, QVFM_SYNC_SYNCED = 1, QVFM_SYNC_STOPPED = 2 };

/* The life-cycle stage of a feature (qv::QVFeatureEnableStage). */
enum {
  QVFM_STAGE_DISABLED = 0,
  QVFM_STAGE_INTERNAL = 1,
  QVFM_STAGE_PUBLIC_BETA = 2,
  QVFM_STAGE_RELEASE = 3
};

/* One entry of a feature override push: `enabled` non-zero enables. */
typedef struct {
  const char* name;
  size_t name_length;
  int enabled;
} qvfm_feature_override;

/* One entry of an attribute override push. */
typedef struct {
  const char* name;
  size_t name_length;
  const char* value;
  size_t value_length;
} qvfm_attribute_override;

/* ---- Initialisation and tear-down ------------------------------------ */

/* Creates the library's one feature manager with the runtime document read
 * from the file at `path` (NULL or "": no runtime document) and the host's
 * `platform` name (NULL: ""). The built-in document is always read.
 * As qv::InitFeatureManager(path, platform, ""): returns
 * QVFM_STATUS_SUCCESS, also without doing anything when a manager exists
 * already; QVFM_STATUS_DOCUMENT_ERROR when the path is not a regular file or
 * the document cannot be read or parsed or nests too deep;
 * QVFM_STATUS_FAILURE for anything else (memory exhausted). After a failure
 * the library stays uninitialised. `path` is UTF-8 text on every platform,
 * Windows included (see qv::InitFeatureManager).
 *
 * Thread-safety: no other call into the library may run meanwhile. */
QVFM_EXPORT int qvfm_init_file(const char* path, const char* platform);

/* As qvfm_init_file(), with the runtime document given as the `size` bytes at
 * `data` (they need no NUL terminator; NULL with size 0, or size 0: no
 * runtime document). The bytes are read only during the call: they are
 * copied once, into the buffer the parser works in (it writes into its
 * text), so the caller's bytes are never changed and may be freed as soon as
 * the call returns. NULL with a non-zero size gives QVFM_STATUS_FAILURE and
 * leaves the library as it was.
 * Every one of the `size` bytes is the document's: a NUL byte among them
 * (also one at the end, as with sizeof of a string literal) gives
 * QVFM_STATUS_DOCUMENT_ERROR.
 *
 * Thread-safety: no other call into the library may run meanwhile. */
QVFM_EXPORT int qvfm_init_buffer(const char* data, size_t size,
                                 const char* platform);

/* Destroys the feature manager; the library may be initialised again. Does
 * nothing without a manager. A host need not call it: a manager left behind
 * is destroyed when the library is unloaded (dlclose(), or the end of the
 * process), which must then find no call under way; a call after that
 * answers as without a manager (0, QVFM_STAGE_DISABLED, the defaults).
 *
 * Thread-safety: no other call into the library may run meanwhile. */
QVFM_EXPORT void qvfm_deinit(void);

/* 1 while a feature manager exists, else 0.
 *
 * Thread-safety: any thread, while no initialisation or tear-down runs. */
QVFM_EXPORT int qvfm_is_initialized(void);

/* ---- Feature queries ------------------------------------------------- */
/* Thread-safety of every query: any thread, concurrently with other queries
 * and pushes, while no initialisation, tear-down or
 * qvfm_set_feature_enabled() runs. A NULL name with a non-zero length is
 * answered as the empty name. */

/* 1 when the named feature is enabled, else 0 (also without a manager, for
 * the empty name, and when memory is exhausted while the name is recorded).
 * As IFeatureManager::IsFeatureEnabled(): records the name while feature
 * tracking is on; afterwards it takes no lock and allocates nothing. */
QVFM_EXPORT int qvfm_is_enabled(const char* name, size_t name_length);

/* A QVFM_STAGE_* value, as IFeatureManager::GetFeatureStage(): the runtime
 * document's stage of an enabled feature, QVFM_STAGE_RELEASE for one that
 * only an override enables, QVFM_STAGE_DISABLED for every feature that is
 * not enabled and for one that only the built-in document enables.
 * QVFM_STAGE_DISABLED without a manager or on failure. Records the name as
 * qvfm_is_enabled() does. */
QVFM_EXPORT int qvfm_get_stage(const char* name, size_t name_length);

/* Receives one property (name, value) of a feature. Both texts are lent for
 * the duration of the call only and are not NUL-terminated. The visitor may
 * call into the library (but not initialise or tear it down) and must
 * return normally. */
typedef void (*qvfm_property_visitor)(void* context, const char* name,
                                      size_t name_length, const char* value,
                                      size_t value_length);

/* Calls `visit(context, ...)` for each property of the named feature, in
 * document order (the runtime document's first), when the feature is
 * enabled; for a disabled one it calls nothing. As
 * IFeatureManager::GetFeatureProperties(), and records the name likewise.
 * Returns QVFM_STATUS_SUCCESS (also without a manager, calling nothing), or
 * QVFM_STATUS_FAILURE when `visit` is NULL or memory is exhausted (then
 * nothing was visited). */
QVFM_EXPORT int qvfm_get_properties(const char* name, size_t name_length,
                                    qvfm_property_visitor visit, void* context);

/* Receives one feature name, lent for the duration of the call only and not
 * NUL-terminated. The same rules as qvfm_property_visitor. */
typedef void (*qvfm_name_visitor)(void* context, const char* name,
                                  size_t name_length);

/* Calls `visit(context, ...)` once for each name of the built-in document,
 * the runtime document and the feature overrides, in byte order without
 * duplicates. As IFeatureManager::GetAllFeatureNames(): records nothing.
 * Returns QVFM_STATUS_SUCCESS (also without a manager, calling nothing), or
 * QVFM_STATUS_FAILURE when `visit` is NULL or memory is exhausted (then
 * nothing was visited). */
QVFM_EXPORT int qvfm_get_all_feature_names(qvfm_name_visitor visit,
                                           void* context);

/* ---- Attribute lookups ----------------------------------------------- */
/* Thread-safety and NULL names as for the feature queries. Every lookup
 * records the name while attribute tracking is on, as
 * IFeatureManager::GetFeatureAttribute() does. */

/* The attribute override read as a base-10 int the way strtol reads it;
 * `default_value` without an override, without a digit, when the value does
 * not fit an int, without a manager, for the empty name and on failure. */
QVFM_EXPORT int qvfm_get_attribute_int(const char* name, size_t name_length,
                                       int default_value);

/* The attribute override read as a double the way strtod reads it;
 * `default_value` without an override, without a number, when it is out of
 * range, without a manager, for the empty name and on failure. */
QVFM_EXPORT double qvfm_get_attribute_double(const char* name,
                                             size_t name_length,
                                             double default_value);

/* Copies the attribute's text (or `default_value`, NULL meaning "", when
 * there is no override, no manager, for the empty name or on failure) into
 * `out`, NUL-terminated, truncated to `out_size` bytes including the NUL;
 * returns the full length of the text without the NUL, as snprintf does, so
 * a result >= out_size tells that it was truncated. With out_size 0, or a
 * NULL out, nothing is written. The text may hold NUL bytes of its own; they
 * are copied and counted. */
QVFM_EXPORT size_t qvfm_get_attribute(const char* name, size_t name_length,
                                      const char* default_value, char* out,
                                      size_t out_size);

/* ---- Changes --------------------------------------------------------- */

/* Sets the runtime document's stage of `name` to Release (enabled non-zero,
 * and then every ancestor path too) or Disabled, as
 * IFeatureManager::SetFeatureEnabled(). Returns QVFM_STATUS_SUCCESS (also
 * without a manager, doing nothing), or QVFM_STATUS_FAILURE for a NULL name
 * with a non-zero length or when memory is exhausted (then some ancestors
 * may have been enabled already).
 *
 * Thread-safety: no other call into the library may run meanwhile. */
QVFM_EXPORT int qvfm_set_feature_enabled(const char* name, size_t name_length,
                                         int enabled);

/* Pushes `count` remote feature overrides in `sync_state` (a QVFM_SYNC_*
 * value), as qv::SetOverrideFeatures(): while feature tracking is on, the
 * override of a name already queried never changes; the first push in a
 * state other than QVFM_SYNC_LOCAL_READ ends feature tracking, and later
 * pushes change nothing. A QVFM_SYNC_LOCAL_READ push marks the local read
 * complete and returns QVFM_STATUS_FAILURE when a feature outside the
 * library's exception list was queried before it (the entries of names not
 * yet queried are applied all the same). A name given twice: the last entry
 * wins. The array is read during the call only.
 *
 * Returns QVFM_STATUS_SUCCESS (also without a manager, doing nothing) or
 * QVFM_STATUS_FAILURE; also QVFM_STATUS_FAILURE, applying nothing, for NULL
 * `overrides` with a non-zero count, an entry whose name is NULL with a
 * non-zero length, or memory exhausted before the push.
 *
 * Thread-safety: any thread, concurrently with queries and other pushes. */
QVFM_EXPORT int qvfm_set_override_features(
    const qvfm_feature_override* overrides, size_t count, int sync_state);

/* Pushes `count` remote attribute overrides in `sync_state`, as
 * qv::SetOverrideAttributes(): while attribute tracking is on, the override
 * of a name already looked up never changes. With no name looked up yet the
 * entries replace all attribute overrides; with names looked up, a
 * QVFM_SYNC_LOCAL_READ push applies nothing, a QVFM_SYNC_SYNCED push merges
 * the entries of names not looked up, and any other state applies nothing.
 * Every state but QVFM_SYNC_LOCAL_READ ends attribute tracking. A name
 * given twice: the last entry wins. The array is read during the call only.
 *
 * Returns and fails as qvfm_set_override_features(); an entry whose value is
 * NULL with a non-zero length is an argument error too.
 *
 * Thread-safety: any thread, concurrently with lookups and other pushes. */
QVFM_EXPORT int qvfm_set_override_attributes(
    const qvfm_attribute_override* overrides, size_t count, int sync_state);

/* Receives one feature override: its name (lent for the call only, not
 * NUL-terminated) and 1 or 0. The same rules as qvfm_property_visitor. */
typedef void (*qvfm_override_visitor)(void* context, const char* name,
                                      size_t name_length, int enabled);

/* Calls `visit(context, ...)` for each feature override in force, in byte
 * order of the names (qv::GetOverridenFeatures()). The entries are copied
 * first, so the visitor may push overrides. Returns QVFM_STATUS_SUCCESS (also
 * without a manager, calling nothing), or QVFM_STATUS_FAILURE when `visit` is
 * NULL or memory is exhausted (then nothing was visited).
 *
 * Thread-safety: while feature tracking is on, not concurrently with a
 * feature push; once it has ended, any thread. */
QVFM_EXPORT int qvfm_get_overridden_features(qvfm_override_visitor visit,
                                             void* context);

/* 1 once a QVFM_SYNC_LOCAL_READ feature push has been accepted, else 0 (also
 * without a manager), as qv::IsZephraLocalReadComplete().
 *
 * Thread-safety: any thread. */
QVFM_EXPORT int qvfm_is_local_read_complete(void);

/* ---- Evaluation details, the first-answer observer, usage ------------ */

/* Why a feature answers as it does (qv::FeatureReason, whose table maps each
 * to OpenTelemetry's feature_flag.result.reason). */
enum {
  QVFM_REASON_OVERRIDE = 0,
  QVFM_REASON_RUNTIME_DOCUMENT = 1,
  QVFM_REASON_BUILTIN_DOCUMENT = 2,
  QVFM_REASON_ANCESTOR_DISABLED = 3,
  QVFM_REASON_STAGE_DISABLED = 4,
  QVFM_REASON_NOT_CONFIGURABLE = 5,
  QVFM_REASON_UNKNOWN_NAME = 6,
  QVFM_REASON_EMPTY_NAME = 7,
  QVFM_REASON_NO_MANAGER = 8
};

/* An answer with its reason (qv::FeatureDetail). `decided_by` (not
 * NUL-terminated; NULL when `decided_by_size` is 0) is the document entry,
 * override or ancestor path that decided, valid until qvfm_deinit(). */
typedef struct {
  int enabled;
  int stage;
  int reason;
  const char* decided_by;
  size_t decided_by_size;
} qvfm_detail;

/* Fills `*out` with the detail of the feature named by the `size` bytes at
 * `name`, recorded exactly as qvfm_is_enabled() records it. Returns
 * QVFM_STATUS_SUCCESS, or QVFM_STATUS_FAILURE (and writes nothing) when `out`
 * is NULL or `name` is NULL with a non-zero size. Without a manager the
 * detail says so (QVFM_REASON_NO_MANAGER).
 *
 * Thread-safety: as qvfm_is_enabled(). */
QVFM_EXPORT int qvfm_get_detail(const char* name, size_t size,
                                qvfm_detail* out);

/* Told of the first answer of each name, once per name per manager, on the
 * querying thread, outside every lock of the library, through any entry
 * point of either interface (qv::FeatureObserver, which also says how
 * unknown names are remembered). It may query features; it is called for
 * different names on several threads at once. `name` and `detail` are
 * valid during the call only. */
typedef void (*qvfm_observer_fn)(void* context, const char* name,
                                 size_t name_size, const qvfm_detail* detail);

/* Sets the observer (NULL `fn` removes it), replacing any observer set
 * before through either interface. The caller keeps `context` alive until
 * the observer is removed or replaced or qvfm_deinit() runs. Returns
 * QVFM_STATUS_SUCCESS.
 *
 * Thread-safety: while no query, initialisation or tear-down runs. */
QVFM_EXPORT int qvfm_set_observer(qvfm_observer_fn fn, void* context);

/* Writes the usage ledger (qv::WriteFeatureUsage()) as JSON to the file at
 * `path` (UTF-8), atomically: a temporary file in the same folder, then a
 * rename. Returns QVFM_STATUS_SUCCESS, or QVFM_STATUS_FAILURE (the file is
 * then untouched) without a manager, for a NULL path or when writing fails.
 *
 * Thread-safety: any thread, while no initialisation or tear-down runs. */
QVFM_EXPORT int qvfm_write_usage(const char* path);

/* ---- Assertion reporting --------------------------------------------- */

/* Receives a failed assertion: (condition, file, line, message). `condition`
 * is always 0; `message` is never NULL; `file` may be NULL. */
typedef void (*qvfm_assert_handler)(int condition, const char* file,
                                    unsigned int line, const char* message);

/* Reports a failed assertion when `condition` is 0, as qv::qvfm::AssertFn():
 * to the installed handler, or else to standard error as
 *   "QVFM: Assertion Failure !\nFile: <file>, Line : <line>[\n<message>]".
 * Never stops the program.
 *
 * Thread-safety: any thread; reports from several threads may interleave. */
QVFM_EXPORT void qvfm_assert(int condition, const char* file, unsigned int line,
                             const char* message);

/* Installs `handler` for every assertion report of the library, also those
 * of qv::qvfm::AssertFn(); NULL restores reporting to standard error.
 * Installing qvfm_assert itself is refused and changes nothing. The handler
 * stays installed across initialisation and tear-down; a handler installed
 * later through qv::qvfm::SetAssertFunction() replaces it.
 *
 * Thread-safety: any thread. Installations from several threads at once
 * (through either interface) take effect one after the other, each as one
 * step: the handler last installed receives every later report. A report
 * under way uses the old handler, the new one, or standard error. */
QVFM_EXPORT void qvfm_set_assert_handler(qvfm_assert_handler handler);

/* ---- Version --------------------------------------------------------- */

/* The library's version, "MAJOR.MINOR.PATCH": a static text the host never
 * frees. Compare it with QVFM_VERSION_STRING to find a host that runs with
 * another library than it was built against.
 *
 * Thread-safety: any thread, at any time. */
QVFM_EXPORT const char* qvfm_version(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* NOLINTEND(modernize-use-using,modernize-deprecated-headers) */
#endif /* QV_FEATURE_MANAGER_C_H_ */
