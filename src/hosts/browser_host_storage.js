// The browser host's storage: the working directory kept in the browser's
// storage (IDBFS) (see browser_host.js for the host's state).
mergeInto(LibraryManager.library, {
  // Mounts the browser's storage as the working directory and fills it from
  // there; 0 when the storage could not be read (the files then last only as
  // long as the page).
  HostMountFiles: function() {
    return Asyncify.handleAsync(async function() {
      var dir = "/tesserka";
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
      FS.chdir(dir);
      Module.workDir = dir;
      var failure = await new Promise(function(done) { FS.syncfs(true, done); });
      if (failure && Module.onFilesSynced) Module.onFilesSynced(false);
      return failure ? 0 : 1;
    });
  },

  // Copies the working directory to the browser's storage when it changed
  // since the last copy and no file in it is open for writing (a file being
  // written is copied once it is closed). The look at the directory costs a
  // few microseconds, so every poll makes it; the page calls it after an upload.
  $hostInstallStorage__deps: ['$hostWake'],
  $hostInstallStorage: function(h) {
    h.syncFiles = function() {
      hostWake(h);
      var dir = Module.workDir;
      if (!dir || h.syncing) return;
      var stamp = "";
      (function walk(node, path) {
        for (var name in node.contents) {
          var child = node.contents[name];
          var childPath = path + "/" + name;
          var isDir = FS.isDir(child.mode);
          stamp += childPath + ":" + child.timestamp + ":" + (isDir ? "dir" : child.usedBytes) + "|";
          if (isDir) walk(child, childPath);
        }
      })(h.filesRoot || (h.filesRoot = FS.lookupPath(dir).node), dir);
      if (stamp == h.filesStamp) return;
      for (var i = 0; i < FS.streams.length; ++i) {
        var s = FS.streams[i];
        if (s && (s.flags & 3) && s.path && s.path.indexOf(dir + "/") == 0) return;
      }
      h.syncing = true;
      // A failed copy is tried again at the directory's next change.
      FS.syncfs(false, function(failure) {
        h.syncing = false;
        h.filesStamp = stamp;
        if (Module.onFilesSynced) Module.onFilesSynced(!failure);
        hostWake(h);  // the next poll copies what changed meanwhile
      });
    };
  },

  // Copies the working directory to the browser's storage when it changed (see
  // $hostInstallStorage).
  HostSyncFiles: function() {
   Module.host.syncFiles(); 
  },
});
