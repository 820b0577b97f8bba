// Rewrites the built zara10.js smaller, for a first screen that comes
// sooner on a slow line: the page's scripts and the module as one program
// through terser (Debian's node-terser), compressed and with short names,
// those of the top level too. Module alone keeps its name: the page's own
// markup and whoever drives the page reach the reader through it.
//
// usage: node minify_script.js FILE   (NODE_PATH must find terser)
'use strict';

const fs = require('fs');

async function main() {
  const [file] = process.argv.slice(2);
  let terser;
  try {
    terser = require('terser');
  } catch (error) {
    throw new Error('terser is missing (Debian: node-terser; scripts/setup web installs it)');
  }
  const result = await terser.minify(fs.readFileSync(file, 'utf8'), {
    toplevel: true,
    compress: { passes: 2 },
    mangle: { reserved: ['Module'] },
    format: { comments: false },
  });
  // Replaced whole or not at all: a failed run leaves the linker's file.
  fs.writeFileSync(file + '.tmp', result.code);
  fs.renameSync(file + '.tmp', file);
}

main().catch((error) => {
  console.error('minify_script.js: ' + error.message);
  process.exit(1);
});
