// The page's music player. As the module of the audio worklet it is the processor that plays
// the melodies; as a plain script of the page it gives the same player core to the silent
// stand-in that keeps the melodies' time when the page has no sound.
'use strict';

class VelloranPlayerCore {
  static async create(bytes, rate) {
    const imports = {
      wasi_snapshot_preview1: {
        proc_exit(status) {
          throw new Error('the player stopped (' + status + ')');
        },
      },
    };
    const { instance } = await WebAssembly.instantiate(bytes, imports);
    return new VelloranPlayerCore(instance, rate);
  }

  constructor(instance, rate) {
    this.x = instance.exports;
    if (this.x._initialize) this.x._initialize();
    this.x.velloran_player_start(rate);
    this.blockAt = this.x.velloran_player_block();
    this.news = false;
  }

  append(divisor, sounding, silent) {
    this.x.velloran_player_append(divisor, sounding, silent);
  }

  playing() {
    return this.x.velloran_player_playing() !== 0;
  }

  // The next `frames` samples; `news` then says whether the program should hear of the player.
  render(frames) {
    this.news = this.x.velloran_player_render(frames) !== 0;
    return new Float32Array(this.x.memory.buffer, this.blockAt, frames);
  }

  // Entries appended, entries waiting, the phase's count (low and high word), playing.
  report() {
    const at = this.x.velloran_player_report();
    return Array.from(new Uint32Array(this.x.memory.buffer, at, 5));
  }
}
globalThis.VelloranPlayerCore = VelloranPlayerCore;

if (typeof AudioWorkletProcessor !== 'undefined') {
  // The player's work for `entries` in blocks of 128 frames, timed.
  const benchmark = (core, entries) => {
    let next = 0;
    let blocks = 0;
    const began = Date.now();
    while (next < entries.length || core.playing()) {
      while (next < entries.length && core.report()[1] < 32) core.append(...entries[next++]);
      core.render(128);
      blocks += 1;
    }
    return { milliseconds: Date.now() - began, seconds: (blocks * 128) / sampleRate };
  };

  class VelloranSpeaker extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.core = null;
      this.capture = null;
      this.port.onmessage = (event) => this.message(event.data);
      this.bytes = options.processorOptions.player;
      VelloranPlayerCore.create(this.bytes, sampleRate).then((core) => {
        this.core = core;
        this.port.postMessage({ ready: true, rate: sampleRate });
      }, (error) => this.port.postMessage({ failed: String(error) }));
    }

    message(data) {
      if (data.note) {
        // A capture for the tests starts with the block in which the player starts.
        if (this.capture && !this.capture.on && !this.core.playing()) this.capture.on = true;
        this.core.append(data.note[0], data.note[1], data.note[2]);
      } else if (data.benchmark) {
        VelloranPlayerCore.create(this.bytes, sampleRate).then((core) => {
          this.port.postMessage({ benchmarked: benchmark(core, data.benchmark) });
        });
      } else if (data.capture === 'arm') {
        this.capture = { on: false, blocks: [], frames: 0 };
      } else if (data.capture === 'take') {
        const capture = this.capture || { blocks: [], frames: 0 };
        const samples = new Float32Array(capture.frames);
        let at = 0;
        for (const block of capture.blocks) {
          samples.set(block, at);
          at += block.length;
        }
        this.capture = null;
        this.port.postMessage({ captured: samples }, [samples.buffer]);
      }
    }

    process(inputs, outputs) {
      if (this.core === null) return true;
      const channels = outputs[0];
      const samples = this.core.render(channels[0].length);
      for (const channel of channels) channel.set(samples);
      if (this.capture && this.capture.on) {
        this.capture.blocks.push(samples.slice());
        this.capture.frames += samples.length;
      }
      if (this.core.news) this.port.postMessage({ report: this.core.report() });
      return true;
    }
  }
  registerProcessor('velloran-speaker', VelloranSpeaker);
}
