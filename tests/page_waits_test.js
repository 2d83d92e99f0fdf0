// The page's host under Node (build/wasm/page_check.js, asyncify's checks
// on and the function names kept): every transcript fed to it as the page
// feeds it, one line at a time and each read answered later, so that every
// read really suspends the program. Its output must be the transcript's
// bytes, and every function on the stack of a read must be one of those
// asyncify instruments (build/wasm/page_waits.txt); one that is not is named.
// Usage: node page_waits_test.js PAGE_CHECK_JS PAGE_WAITS_TXT TRANSCRIPT_DIR NAME...
'use strict';

const fs = require('fs');
const path = require('path');

const [checkJs, waitsFile, transcripts, ...names] = process.argv.slice(2);
const createProgram = require(path.resolve(checkJs));
const wasmBinary = fs.readFileSync(checkJs.replace(/\.js$/, '.wasm'));
const instrumented = new Set(fs.readFileSync(waitsFile, 'utf8').split('\n').filter((name) => name !== ''));
Error.stackTraceLimit = Infinity;

// The WebAssembly functions on the stack at this moment, innermost first.
function wasmFrames() {
  const frames = [];
  for (const line of new Error().stack.split('\n')) {
    const match = line.match(/^\s*at (.*) \(wasm:\/\//);
    if (match) frames.push(match[1]);
  }
  return frames;
}

// The file's bytes as the page hands them over: each line with its newline,
// and what follows the last newline.
function lines(bytes) {
  const pieces = [];
  let start = 0;
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] === 10) {
      pieces.push(bytes.subarray(start, i + 1));
      start = i + 1;
    }
  }
  if (start < bytes.length) pieces.push(bytes.subarray(start));
  return pieces;
}

const later = () => new Promise((resolve) => setImmediate(resolve));

// A trap after a read has resumed the program surfaces here, outside the
// run's own promise.
let stopRun = null;
process.on('unhandledRejection', (error) => stopRun(error));
process.on('uncaughtException', (error) => stopRun(error));

function run(name) {
  const base = path.join(transcripts, name);
  const pending = lines(fs.readFileSync(base + '.in'));
  const argumentsFile = base + '.args';
  const options = fs.existsSync(argumentsFile) ? fs.readFileSync(argumentsFile, 'utf8').split('\n').filter(Boolean) : [];
  const output = [];
  const outside = new Set();
  let next = 0;
  let offset = 0;
  return new Promise((resolve, reject) => {
    stopRun = reject;
    createProgram({
      // The page's one option is the check box of -p.
      arguments: options.map((option) => (option === '-p' ? '--prefijos' : option)),
      wasmBinary,
      pageRead: async (capacity) => {
        for (const frame of wasmFrames()) if (!instrumented.has(frame)) outside.add(frame);
        await later();
        if (next === pending.length) return new Uint8Array(0);
        const line = pending[next];
        const piece = line.subarray(offset, Math.min(line.length, offset + capacity));
        offset += piece.length;
        if (offset === line.length) {
          next += 1;
          offset = 0;
        }
        return piece;
      },
      pageWrite: (bytes) => output.push(Buffer.from(bytes)),
      pagePicture: () => {},
      pageEntry: () => {},
      pageEnd: (status) => resolve({ status, output: Buffer.concat(output), outside }),
    }).catch(reject);
  }).then((result) => {
    const failures = [];
    for (const frame of result.outside) failures.push(`${frame} is on the stack of a read and not in ${waitsFile}`);
    if (result.status !== 0) failures.push(`exit status ${result.status}`);
    const expected = fs.readFileSync(base + '.out');
    if (!result.output.equals(expected)) {
      let at = 0;
      while (at < expected.length && result.output[at] === expected[at]) ++at;
      failures.push(`output differs from ${name}.out at byte ${at}: ` +
                    `expected ${JSON.stringify(expected.subarray(at, at + 40).toString())}, ` +
                    `got ${JSON.stringify(result.output.subarray(at, at + 40).toString())}`);
    }
    return failures;
  }, (error) => [
    `stopped: ${error && error.stack ? error.stack.split('\n').slice(0, 6).join('\n  ') : error}`,
    // What was on the stack of a read outside the set is most likely why.
    ...[...outside].map((frame) => `${frame} is on the stack of a read and not in ${waitsFile}`),
  ]);
}

(async () => {
  let failed = 0;
  for (const name of names) {
    const failures = await run(name);
    for (const failure of failures) console.log(`FAIL ${name}: ${failure}`);
    if (failures.length) failed += 1;
  }
  console.log(failed ? `${failed} of ${names.length} transcripts failed` : `${names.length} transcripts: every read suspends only instrumented functions`);
  // Exits at once: the program's own end may set the exit code after this.
  process.exit(failed ? 1 : 0);
})();
