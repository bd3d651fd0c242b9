// Reads every song's ChordPro and OpenLyrics files back with parsers written elsewhere
// (chordsheetjs, openlyrics-parser) and holds what they read against what `velloran show --json`
// says of the song: the title and key, the words in order, the chords in the order they are
// played (each named once until it changes) and the order of verses and refrains.
//   node tests/readers/read_back.js build/default/velloran
// (scripts/test's `readers` stage installs the parsers into build/readers and runs this.)
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const ChordSheetJS = require('chordsheetjs');
const { OpenLyricsParser } = require('openlyrics-parser');

const velloran = path.resolve(process.argv[2] || 'build/default/velloran');
const songCount = 27;

// The key choices the files are written in: the songs' own keys, and moved.
const choices = [[], ['--transpose', '5'], ['--transpose', '-3']];

function run(args) {
  return execFileSync(velloran, args, { encoding: 'utf8' });
}

// "B flat major" as a chord sheet writes it: "Bb"; "F sharp minor": "F#m".
function keySymbol(name) {
  const [letter, ...rest] = name.split(' ');
  let symbol = letter;
  if (rest[0] === 'sharp') symbol += '#';
  if (rest[0] === 'flat') symbol += 'b';
  return symbol + (rest[rest.length - 1] === 'minor' ? 'm' : '');
}

function changes(chords) {
  return chords.filter((chord, i) => i === 0 || chords[i - 1] !== chord);
}

// OpenLyrics' chord structures as the chord symbols the songs write.
const suffixOf = {
  '': '', min: 'm', dom7: '7', min7: 'm7', maj7: 'maj7', maj6: '6', min6: 'm6', sus2: 'sus2',
  sus4: 'sus4', '4-5-m7': '7sus4', dim: 'dim', aug: 'aug', add9: 'add9',
};

function openLyricsSymbol(chord) {
  const suffix = suffixOf[chord.structure || ''];
  if (suffix === undefined) throw new Error(`structure ${chord.structure} is not one we write`);
  return chord.root + suffix + (chord.bass ? '/' + chord.bass : '');
}

function expected(number, choice) {
  const song = JSON.parse(run(['show', String(number), '--json', ...choice]));
  return {
    title: song.menu_title,
    key: keySymbol(song.key),
    words: song.lyrics.join(' ').split(/\s+/).filter(Boolean),
    chords: changes(song.chords.flat(2).map((c) => c.chord)),
  };
}

function readChordPro(text) {
  const song = new ChordSheetJS.ChordProParser().parse(text);
  const words = [];
  const chords = [];
  const sections = [];
  for (const paragraph of song.paragraphs) {
    if (paragraph.type !== 'verse' && paragraph.type !== 'chorus') continue;
    sections.push(paragraph.type);
    let lyrics = '';
    for (const line of paragraph.lines) {
      for (const item of line.items) {
        if (item.chords) chords.push(item.chords);
        if (typeof item.lyrics === 'string') lyrics += item.lyrics;
      }
      lyrics += ' ';
    }
    words.push(...lyrics.split(/\s+/).filter(Boolean));
  }
  return { title: song.title, key: song.key, words, chords: changes(chords), sections };
}

function readOpenLyrics(text) {
  const song = OpenLyricsParser(text);
  const verses = new Map(song.verses.map((verse) => [verse.name, verse]));
  const order = song.properties.verseOrder.split(/\s+/).filter(Boolean);
  let letters = '';
  const chords = [];
  for (const name of order) {
    const verse = verses.get(name);
    if (!verse) throw new Error(`the verse order names ${name}, which is not written`);
    for (const line of verse.lines)
      for (const item of line.content) {
        if (item.type === 'chord') chords.push(openLyricsSymbol(item));
        if (item.type === 'text') letters += item.value;
      }
  }
  return {
    title: song.properties.titles[0].value,
    key: song.properties.key,
    // This parser drops <br/>, joining the last word of a line to the first of the next: the
    // words are held against ours without their spaces.
    letters: letters.replace(/\s+/g, ''),
    chords: changes(chords),
    sections: order.map((name) => (name.startsWith('c') ? 'chorus' : 'verse')),
  };
}

function same(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velloran-readers-'));
let passed = 0;
let failed = 0;
try {
  for (const choice of choices) {
    const chordpro = path.join(folder, 'cho' + choice.join(''));
    const openlyrics = path.join(folder, 'ol' + choice.join(''));
    run(['export', '--all', chordpro, '--format', 'cho', ...choice]);
    run(['export', '--all', openlyrics, '--format', 'openlyrics', ...choice]);
    const chordproFiles = fs.readdirSync(chordpro).sort();
    const openlyricsFiles = fs.readdirSync(openlyrics).sort();
    for (let number = 1; number <= songCount; ++number) {
      const what = `song ${number}${choice.length ? ' ' + choice.join(' ') : ''}`;
      const problems = [];
      try {
        const ours = expected(number, choice);
        const cho = readChordPro(fs.readFileSync(path.join(chordpro, chordproFiles[number - 1]), 'utf8'));
        const ol = readOpenLyrics(fs.readFileSync(path.join(openlyrics, openlyricsFiles[number - 1]), 'utf8'));
        const check = (name, theirs, mine) => {
          if (!same(theirs, mine))
            problems.push(`${name}: read ${JSON.stringify(theirs)}, we say ${JSON.stringify(mine)}`);
        };
        check('ChordPro title', cho.title, ours.title);
        check('ChordPro key', cho.key, ours.key);
        check('ChordPro words', cho.words, ours.words);
        check('ChordPro chords', cho.chords, ours.chords);
        check('OpenLyrics title', ol.title, ours.title);
        check('OpenLyrics key', ol.key, ours.key);
        check('OpenLyrics words', ol.letters, ours.words.join(''));
        check('OpenLyrics chords', ol.chords, ours.chords);
        check('verses and refrains (OpenLyrics order, ChordPro sections)', ol.sections, cho.sections);
      } catch (error) {
        problems.push(String(error));
      }
      if (problems.length === 0) {
        ++passed;
      } else {
        ++failed;
        console.log(`FAIL ${what}`);
        for (const problem of problems) console.log('  ' + problem);
      }
    }
  }
} finally {
  fs.rmSync(folder, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
