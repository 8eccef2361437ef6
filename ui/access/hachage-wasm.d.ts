// Module WebAssembly du cœur d'empreinte, en Base64 (fourni par plugin-hachage-wasm.ts).
declare module 'virtual:hachage-wasm' {
  const octetsBase64: string;
  export default octetsBase64;
}
