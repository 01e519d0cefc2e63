// The browser host's storage: the working directory kept in the browser's
// storage (IDBFS) (see browser_host.js for the host's state).
mergeInto(LibraryManager.library, {
  // Starts mounting the browser's storage as the working directory and
  // filling it from there (HostFilesMounted tells when it is done). The
  // working directory is the page's (Module.workDir) and copied back only
  // once it holds what the storage held.
  HostMountFiles__deps: ['$hostWake'],
  HostMountFiles: function() {
    var dir = "/tesserka";
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    FS.chdir(dir);
    Module.filesMounted = 0;
    FS.syncfs(true, function(failure) {
      Module.filesMounted = failure ? -1 : 1;
      Module.workDir = dir;
      if (Module.onFilesSynced) Module.onFilesSynced(!failure);
      if (Module.host) hostWake(Module.host);
    });
  },

  // 0 while the storage is being read, 1 once the working directory holds
  // its files, -1 when it could not be read (the files then last only as
  // long as the page).
  HostFilesMounted: function() {
   return Module.filesMounted; 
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
