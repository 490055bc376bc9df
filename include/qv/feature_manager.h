// SPDX-License-Identifier: Apache-2.0
// Copyright (c) the qvfm authors.
//
// qvfm: a feature-flag library. A host application initialises the library
// once, early in its start-up, with a runtime feature document and its
// platform name; from then on any thread may ask the one feature manager
// whether a named feature is enabled, at which life-cycle stage it stands,
// which properties it carries and which values remote configuration set for
// named attributes. Remote overrides arrive later through
// SetOverrideFeatures() and SetOverrideAttributes().
//
// Example:
//
//   std::ifstream doc("features.xml");
//   if (qv::InitFeatureManager(doc, "win", "") != qv::kStatusSuccess) { ... }
//   qv::IFeatureManager* features = qv::GetFeatureManager();
//   if (features->IsFeatureEnabled("Editor/FastSave")) { ... }
//   ...
//   qv::DeinitFeatureManager();
//
// Thread-safety: initialisation and tear-down (InitFeatureManager(),
// DeinitFeatureManager()) and IFeatureManager::SetFeatureEnabled() must run
// while no other call into the library is under way. Everything else may be
// called from any thread at any time while the library is initialised.
//
// The public interface passes standard-library types across the library
// boundary: host and library must be built against one standard-library ABI.
// A host of another one (libc++, libstdc++'s old string ABI, against a
// library built with libstdc++'s C++11 ABI) fails to compile with an #error
// that names the way out: the C interface, qv/feature_manager_c.h.
//
// Requires C++17 and nothing but standard headers.

#ifndef QV_FEATURE_MANAGER_H_
#define QV_FEATURE_MANAGER_H_

#include <istream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qv/enable_stage.h"
#include "qv/version.h"

// The standard library this host is built against, as qv/version.h records
// the library's: 1 libstdc++ (C++11 string ABI), 2 libstdc++ with the old
// string ABI, 3 libc++, 4 the Microsoft C++ library, 0 unknown (not
// checked).
#if defined(_LIBCPP_VERSION)
#define QVFM_HOST_STANDARD_LIBRARY 3
#elif defined(__GLIBCXX__) && defined(_GLIBCXX_USE_CXX11_ABI) && \
    _GLIBCXX_USE_CXX11_ABI == 0
#define QVFM_HOST_STANDARD_LIBRARY 2
#elif defined(__GLIBCXX__)
#define QVFM_HOST_STANDARD_LIBRARY 1
#elif defined(_MSVC_STL_VERSION) || defined(_CPPLIB_VER)
#define QVFM_HOST_STANDARD_LIBRARY 4
#else
#define QVFM_HOST_STANDARD_LIBRARY 0
#endif
// The operations below pass std::string, std::map and std::vector: a host of
// another standard library would link and then pass objects the library
// misreads. Such a host uses the C interface (and qv/feature.h, whose types
// are the same in every standard library).
#if QVFM_STANDARD_LIBRARY != 0 && QVFM_HOST_STANDARD_LIBRARY != 0 && \
    QVFM_HOST_STANDARD_LIBRARY != QVFM_STANDARD_LIBRARY
#error \
    "qvfm: this host's standard library ABI differs from libqvfm's; include qv/feature_manager_c.h (the C interface) instead of qv/feature_manager.h"
#endif

namespace qv {

// Status codes returned by InitFeatureManager(), SetOverrideFeatures() and
// SetOverrideAttributes(). The failure codes are four ASCII characters read as
// a big-endian 32-bit number.
constexpr int kStatusSuccess = 0;
// "PARM": a feature document cannot be opened, read or parsed.
constexpr int kStatusDocumentError = 0x5041524D;
// "CANT": any other failure.
constexpr int kStatusFailure = 0x43414E54;

// The deepest element nesting a feature document may have (a top-level
// element is one deep). Each level of nested features takes two levels of
// elements ("Features" and "Feature"), so 32 levels of features fit. A deeper
// document is rejected with kStatusDocumentError before any tree is built,
// so that no document can exhaust the stack.
//
// Stack: InitFeatureManager() on a document nested exactly this deep needs
// about 32 KiB of the calling thread's stack in optimised builds (some
// 18 KiB plus 0.4 KiB per level of nesting), so it runs on a 128 KiB thread
// stack with room to spare; an unoptimised build needs about 90 KiB.
constexpr int kMaxDocumentDepth = 64;

// A feature property from a document's "Property" element: (name, value).
using FeatureProperty = std::pair<std::string, std::string>;

// The feature manager, obtained from GetFeatureManager(). The library owns
// it: the host never deletes it and must not use it after
// DeinitFeatureManager().
//
// Feature names are paths: a nested feature is named "Parent/Child". Names are
// compared byte for byte and case-sensitively and are never normalised.
//
// Thread-safety: every operation except SetFeatureEnabled() may be called
// from any number of threads at once, also while overrides are pushed.
//
// The order of the virtual operations is part of the library's binary
// interface and never changes.
class QVFM_EXPORT IFeatureManager {
 public:
  IFeatureManager();
  IFeatureManager(const IFeatureManager& other);
  // Copies nothing; returns *this.
  IFeatureManager& operator=(const IFeatureManager& other);
  virtual ~IFeatureManager();

  // Whether the named feature is enabled. The first source that knows the
  // name decides, in this order: the remote feature overrides; the runtime
  // document, for a name that either document marks configurable in release;
  // the built-in document. Within a document a feature counts as enabled only
  // when its stage is Internal, PublicBeta or Release and no ancestor path
  // that the same document holds is Disabled. Unknown and empty names give
  // false.
  //
  // Until feature tracking ends (see SetOverrideFeatures()), every non-empty
  // name is recorded, so that no later override changes an answer already
  // given. After that the call takes no lock and allocates nothing: it
  // probes the manager's table of final answers. That table is built when
  // the manager is made and frozen by the push that ends tracking; if memory
  // runs out while it is frozen or while SetFeatureEnabled() changes it, the
  // answers stay exact but may lock or allocate until the next push or
  // SetFeatureEnabled() builds the table again.
  //
  // Exceptions: while tracking is on, recording a name may throw
  // std::bad_alloc (and std::system_error from the lock); after that it
  // throws nothing while the frozen table is in place. The same holds for
  // GetFeatureStage() and for GetFeatureProperties(), whose copy into `out`
  // may also throw std::bad_alloc.
  virtual bool IsFeatureEnabled(const std::string& name) = 0;

  // The text of the remote attribute override `name`, or a copy of
  // `defaultValue` when there is none. Until attribute tracking ends, the
  // name is recorded (see SetOverrideAttributes()).
  //
  // Exceptions: a copy of the text that fails gives `defaultValue`, whose
  // copy may throw std::bad_alloc; recording the name may throw
  // std::bad_alloc (and std::system_error from the lock). The numeric
  // lookups below throw only when recording fails.
  virtual std::string GetFeatureAttribute(const std::string& name,
                                          const std::string& defaultValue) = 0;

  // The attribute override read as a floating-point number the way
  // std::strtod reads it (leading white space, a numeric prefix, trailing
  // text ignored); `defaultValue` when there is no override, no number or the
  // value is out of range. Records the name like GetFeatureAttribute().
  virtual double GetFeatureAttributeDouble(const std::string& name,
                                           double defaultValue) = 0;

  // The attribute override read as a base-10 integer the way std::strtol
  // reads it; `defaultValue` when there is no override, no digit or the value
  // does not fit an int. Records the name like GetFeatureAttribute().
  virtual int GetFeatureAttributeInt(const std::string& name,
                                     int defaultValue) = 0;

  // Sets the runtime document's stage of `name` to Release (true) or
  // Disabled (false); enabling also sets every ancestor path to Release. It
  // changes IsFeatureEnabled() only for names marked configurable in
  // release.
  //
  // Thread-safety: must not run concurrently with any other call into the
  // library.
  virtual void SetFeatureEnabled(const std::string& name, bool enabled) = 0;

  // Replaces the content of `out` with the feature's properties, in document
  // order (the runtime document's first), when IsFeatureEnabled(name) is
  // true; otherwise leaves `out` empty. Records the name as
  // IsFeatureEnabled() does.
  virtual void GetFeatureProperties(const std::string& name,
                                    std::vector<FeatureProperty>& out) = 0;

  // For a feature that IsFeatureEnabled() reports enabled: its stage in the
  // runtime document if that holds the name, else Release if an override
  // enables it, else Disabled. Disabled for every feature that is not
  // enabled. The built-in document's stages are not consulted, so a feature
  // enabled only by the built-in document reports Disabled although
  // IsFeatureEnabled() reports true; hosts rely on this. Records the name as
  // IsFeatureEnabled() does.
  virtual QVFeatureEnableStage::LifeCycleStage GetFeatureStage(
      const std::string& name) = 0;

  // Adds every name of the built-in document, the runtime document and the
  // feature overrides to `out`, keeping what `out` already holds. Records
  // nothing.
  virtual void GetAllFeatureNames(std::set<std::string>& out) = 0;
};

// Creates the library's one feature manager with the runtime document read
// from `runtimeDocument` (from its current position to its end; an empty,
// exhausted or failed stream means no runtime document), the host's
// `platform` name and a third argument that is ignored. The built-in
// document is always read as well.
//
// Platform lists in documents are matched by searching `platform` for each
// listed word: "all" always matches; "win", "mac", "web", "ios" and "linux"
// match when `platform` contains that word anywhere. So "win64" accepts win,
// and "darwin" accepts win too.
//
// Returns kStatusSuccess, also without doing anything when a manager exists
// already (its arguments are then not looked at); kStatusDocumentError when a
// document cannot be read or parsed or nests deeper than kMaxDocumentDepth;
// kStatusFailure for any other failure (the built-in document cannot be
// decoded, memory is exhausted). After a failure the library stays
// uninitialised. No exception leaves it.
//
// Thread-safety: must not run concurrently with any other call into the
// library.
QVFM_EXPORT int InitFeatureManager(std::istream& runtimeDocument,
                                   const std::string& platform,
                                   const std::string& unused);

// As above, with the runtime document read from the file at `path`; an empty
// path means no runtime document. A path that is not a regular file (a
// directory, a FIFO, a device) or a file that cannot be opened or read gives
// kStatusDocumentError; the path is never waited on. Pass a pipe's content
// through the stream overload instead.
//
// `path` is UTF-8 text on every platform. On Windows it is opened through
// std::filesystem::u8path, so names beyond the ANSI code page work; drive
// letters, backslashes and forward slashes are all accepted, and device
// names such as NUL or CON are refused like other non-regular files. The
// file is read in binary mode everywhere: CR LF line ends read as LF ones do.
QVFM_EXPORT int InitFeatureManager(const std::string& path,
                                   const std::string& platform,
                                   const std::string& unused);

// Destroys the feature manager; the library is uninitialised afterwards and
// may be initialised again. Does nothing when there is no manager. Every
// pointer and reference the library handed out becomes invalid.
//
// A host need not call it: a manager left behind is destroyed when the
// library is unloaded (dlclose(), or the end of the process), which must
// then find no call into the library under way. A call after that answers
// as without a manager (false, Disabled, the defaults).
//
// Thread-safety: must not run concurrently with any other call into the
// library.
QVFM_EXPORT void DeinitFeatureManager();

// The feature manager, or null when the library is not initialised. The
// library owns it.
//
// Thread-safety: any thread, while no initialisation or tear-down runs.
QVFM_EXPORT IFeatureManager* GetFeatureManager();

// Whether a feature manager exists.
//
// Thread-safety: any thread, while no initialisation or tear-down runs.
QVFM_EXPORT bool IsFeatureManagerInitialized();

// The sync state that comes with an override push. Any other value behaves
// as SyncStopped.
enum QVFMZephraSyncState : int {
  // The host's local read of the remote configuration: tracking goes on.
  LocalRead = 0,
  // The complete remote state: tracking ends.
  Synced = 1,
  // Syncing stopped: tracking ends.
  SyncStopped = 2,
};

// Pushes remote feature overrides. While feature tracking is on, the
// override of a name that was already queried never changes; the first push
// in a state other than LocalRead ends feature tracking, and later pushes
// change nothing. With nothing queried and no overrides yet, `overrides` is
// taken over whole and left empty; otherwise it is copied and left as it
// was. A LocalRead push marks the local read complete (see
// IsZephraLocalReadComplete()) and returns kStatusFailure when a feature
// outside the library's exception list was queried before it; the entries
// for names not yet queried are applied all the same. A Synced push also
// drops earlier overrides of unqueried names that `overrides` no longer
// holds.
//
// Returns kStatusSuccess (also before initialisation, doing nothing) or
// kStatusFailure. No exception leaves it.
//
// Thread-safety: any thread, concurrently with queries and other pushes.
QVFM_EXPORT int SetOverrideFeatures(std::map<std::string, bool>&& overrides,
                                    QVFMZephraSyncState state);

// Pushes remote attribute overrides. While attribute tracking is on, the
// override of a name already looked up never changes. With no name looked up
// yet, `overrides` replaces all attribute overrides (and is left empty). With
// names looked up, a LocalRead push applies nothing, a Synced push merges the
// entries of names not looked up and drops those of unlooked-up names it no
// longer holds, and any other state applies nothing. Every state but
// LocalRead ends attribute tracking; later pushes change nothing.
//
// Returns kStatusSuccess (also before initialisation, doing nothing) or
// kStatusFailure. No exception leaves it.
//
// Thread-safety: any thread, concurrently with lookups and other pushes.
QVFM_EXPORT int SetOverrideAttributes(
    std::map<std::string, std::string>&& overrides, QVFMZephraSyncState state);

// The live map of feature overrides. Valid until DeinitFeatureManager().
// Without a manager it is an empty map that never changes.
//
// Thread-safety: while feature tracking is on, it must not be read
// concurrently with a feature push; after that it never changes.
QVFM_EXPORT const std::map<std::string, bool>& GetOverridenFeatures();

// Whether a LocalRead feature push has been accepted; false without a
// manager.
//
// Thread-safety: any thread.
QVFM_EXPORT bool IsZephraLocalReadComplete();

namespace qvfm {

// Receives failed assertions once installed with SetAssertFunction():
// (condition, file, line, message). `message` is never null.
using AssertHandler = void (*)(bool, const char* const, unsigned int,
                               const char* const);

// Reports a failed assertion when `condition` is false: to the installed
// handler, or else to std::cerr as
//   "QVFM: Assertion Failure !\nFile: <file>, Line : <line>[\n<message>]".
// A null `message` is passed to a handler as ""; a null `file` is written as
// an empty name. Never stops the program; no exception leaves it.
//
// Thread-safety: any thread; reports from several threads may interleave.
QVFM_EXPORT void AssertFn(bool condition, const char* file, unsigned int line,
                          const char* message);

// Installs `handler` for AssertFn(); null restores reporting to std::cerr.
// Installing AssertFn itself is refused and changes nothing. The handler
// stays installed across initialisation and tear-down.
//
// Thread-safety: any thread. Installations from several threads at once
// (through either interface) take effect one after the other: the handler
// last installed receives every later report. A report under way uses the
// old handler, the new one, or std::cerr.
QVFM_EXPORT void SetAssertFunction(AssertHandler handler);

}  // namespace qvfm
}  // namespace qv

#endif  // QV_FEATURE_MANAGER_H_
