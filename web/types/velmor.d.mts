// velmor.mjs, the engine's module, which emscripten makes from web/engine at build time: every
// exported function of velmor_web.h takes and gives numbers (a pointer is an address in HEAPU8).
export interface VelmorModule {
  readonly HEAPU8: Uint8Array;
  _malloc(size: number): number;
  _free(address: number): void;
  // The page's host, which the engine's calls out to the page reach.
  host?: object;
  readonly [exported: `_velmor_${string}`]: (...values: number[]) => number;
}

export default function createVelmor(settings?: object): Promise<VelmorModule>;
