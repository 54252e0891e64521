' Quiddex page scripts: every page behaviour is in scripts.js (standard JavaScript).
' This file stays so that pages naming it find it; browsers do not run VBScript.
