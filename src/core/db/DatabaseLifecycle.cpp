/*
 * Takes a track for this process, opens its database and closes it, and turns each failure on the
 * way into a message for the person. OpenTheDatabase calls ClaimTheTrack first, which checks that
 * the database can be written, stores the track lock in the session and repairs the files. Only
 * then does it open the database into the session and run the catch-up hook. CloseTheDatabase
 * drops the session's connection before it rotates the files. All of these share the session's
 * lock, database and port, and every status line and message goes through that port.
 */
#include "core/db/DatabaseLifecycle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/base/UserPort.h"
#include "core/db/Database.h"
#include "core/db/Session.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {

// 0, or why this process may not write the path.
int writeDenied(const fs::path& path) {
  // AT_EACCESS checks against the effective user and group, so the answer matches what an open by
  // this process would meet; errno is read right after the failing call, before anything can
  // change it.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::string unwritableMessage(const fs::path& file, const std::string& why) {
  return "The race database " + file.string() + " cannot be written: " + why +
         ".  Korvane stores races and bets in it and will not work on it read-only; make it "
         "writable and try again.";
}

}  // namespace

// The folder is checked even when the file is missing, because a new database must be made in it.
// Only EROFS, EACCES and EPERM give a reason; any other errno, such as ENOENT for a missing
// folder, lets the check go on.
std::optional<std::string> whyUnwritable(const fs::path& file) {
  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (const int denied = writeDenied(folder); denied == EROFS)
    return "it lies on a read-only disk";
  else if (denied == EACCES || denied == EPERM)
    return "its folder " + folder.string() + " is read-only";
  // With ec, a file that cannot be checked counts as absent instead of throwing, so only the
  // folder's answer stands for it.
  if (!fs::exists(file, ec)) return std::nullopt;
  if (const int denied = writeDenied(file); denied == EROFS)
    return "it lies on a read-only disk";
  else if (denied == EACCES || denied == EPERM)
    return "the file is read-only";
  return std::nullopt;
}

ClaimResult ClaimTheTrack(Session& s, std::chrono::milliseconds wait) {
  // A lock the session already holds returns Claimed at once, skipping both the writability check
  // and the repair.
  if (s.trackLock) return {ClaimOutcome::Claimed, {}};
  const fs::path database = s.trackDatabaseFile();
  // Refused before TrackLock::take, so the lock is never taken for a database that cannot be
  // written.
  if (const auto why = whyUnwritable(database))
    return {ClaimOutcome::Unwritable, unwritableMessage(database, *why)};
  try {
    auto attempt = TrackLock::take(
        s.paths.trackLock(s.track()), s.programName, wait, [&s](const LockHolder& holder) {
          s.port->status("Waiting for " + holder.text() + " to finish with " + s.TrackName + "...");
        });
    if (!attempt.lock)
      return {ClaimOutcome::InUse, "The race database for " + s.TrackName + " is in use by " +
                                       attempt.holder.text() +
                                       ".  Only one program at a time can work on a track."};
    // The lock is stored in the session before the repair, so the repair runs under it; if the
    // repair throws, the catch resets it, and a failed claim leaves no lock held.
    s.trackLock = std::move(attempt.lock);
    for (const std::string& text : repairTrackFiles(s.paths, s.track()))
      s.port->message(text, Icon::Warning);
  } catch (const std::exception& e) {
    s.trackLock.reset();
    return {ClaimOutcome::Failed,
            "The race database for " + s.TrackName + " could not be made ready: " + e.what()};
  }
  return {ClaimOutcome::Claimed, {}};
}

OpenResult OpenTheDatabase(Session& s) {
  s.AppTitle = kProductName;
  // The default wait of zero means a track held elsewhere is refused without waiting. A claim that
  // Failed has no engine number, so its message fills both error and message.
  if (const ClaimResult claim = ClaimTheTrack(s); claim.outcome != ClaimOutcome::Claimed) {
    switch (claim.outcome) {
      case ClaimOutcome::InUse:
        return {OpenOutcome::InUse, {}, claim.message};
      case ClaimOutcome::Unwritable:
        return {OpenOutcome::Unwritable, {}, claim.message};
      default:
        return {OpenOutcome::Failed, claim.message, claim.message};
    }
  }
  const auto file = s.trackDatabaseFile();
  std::error_code ec;
  // Checked after the claim, so even a first use of the track takes the lock before any database
  // is made.
  if (!fs::exists(file, ec)) return {OpenOutcome::Missing, {}, {}};
  // Checked again even though the claim checks too: a claim already held skips its own check.
  if (const auto why = whyUnwritable(file))
    return {OpenOutcome::Unwritable, {}, unwritableMessage(file, *why)};
  try {
    s.db = TrackDatabase::open(file);
  } catch (const NumberedError& e) {
    s.db.reset();
    // A first open switches the file to its log, which waits in vain while another program
    // reads it: the engine's bare "database is locked" would not say which.
    if ((e.number() & 0xff) == SQLITE_BUSY && openElsewhere(file))
      return {OpenOutcome::Failed, e.description(),
              "The race database " + file.string() +
                  " could not be opened: the database is open in another program, which is "
                  "reading it.  Close that program (a database browser, a backup tool, a "
                  "script) and try again; nothing was changed."};
    std::string error = std::to_string(e.number()) + "\n" + e.description();
    const fs::path backup = s.paths.trackBackup(s.track());
    std::error_code missing;
    // The backup is named only if it exists and trackDatabaseFault finds nothing wrong; an error
    // from exists counts as no backup.
    const bool backupIntact = fs::exists(backup, missing) && !trackDatabaseFault(backup);
    std::string message =
        openFailureMessage(file, error, backupIntact ? std::optional(backup) : std::nullopt);
    return {OpenOutcome::Failed, std::move(error), std::move(message)};
  }
  s.port->pumpEvents();
  // The catch-up is skipped while a new database is being filled, and when no hook is set.
  if (!s.FillingDatabase && s.AutoUpdateDatabase) s.AutoUpdateDatabase(s);
  return {OpenOutcome::Opened, {}, {}};
}

std::string openFailureMessage(const fs::path& file, const std::string& error,
                               const std::optional<fs::path>& intactBackup) {
  std::string text = "The race database " + file.string() + " exists but could not be opened:\n\n" +
                     error + "\n\nThe file has been left as it is.";
  if (intactBackup)
    text += "  Its backup " + intactBackup->string() +
            " beside it is intact (as of the last exit before this one): to go back to it, move "
            "the database aside and copy the backup to " +
            file.filename().string() + ".";
  return text + "  Korvane will now end.";
}

namespace {

void reportCloseFailure(UserPort& port, int number, const std::string& description) {
  port.message(std::to_string(number) + "\n" + description + "\n" + "Error in CloseTheDatabase",
               Icon::None);
}

}  // namespace

// Handlers run from most specific to least: filesystem_error comes before system_error, which it
// derives from, so that its path is reported. Every handler except DatabaseHeldElsewhere returns
// false.
bool CloseTheDatabase(Session& s, const RotationSteps& steps) {
  try {
    s.db.reset();
    rotateTrackFiles(s.paths, s.track(), steps);
    s.port->pumpEvents();
    return true;
  } catch (const DatabaseHeldElsewhere&) {
    s.port->message(kCompactionWaitsMessage, Icon::Information);
    return true;
  } catch (const fs::filesystem_error& e) {
    reportCloseFailure(*s.port, e.code().value(),
                       e.code().message() + " (" + e.path1().string() + ")");
  } catch (const std::system_error& e) {
    reportCloseFailure(*s.port, e.code().value(), e.what());
  } catch (const NumberedError& e) {
    reportCloseFailure(*s.port, e.number(), e.description());
  } catch (const std::exception& e) {
    reportCloseFailure(*s.port, 0, e.what());
  }
  return false;
}

// Sets the title again as OpenTheDatabase does; the UpdateMenus hook is optional and is skipped
// when unset.
void LoadSettings(Session& s) {
  s.settings =
      LoadSettings(s.handicapFile(), s.paths.handicapTemplate(), *s.port, s.reportedSettings);
  s.AppTitle = kProductName;
  if (s.UpdateMenus) s.UpdateMenus();
}

}  // namespace korvane
