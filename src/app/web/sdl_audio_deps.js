// SDL's browser audio calls autoResumeAudioContext and dynCall from its inline
// scripts. emscripten's own SDL port asks for them; an SDL built from its sources
// does not, so this empty function pulls them into the page.
mergeInto(LibraryManager.library, {
  wobble_sdl_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  wobble_sdl_audio_deps: function() {},
});
