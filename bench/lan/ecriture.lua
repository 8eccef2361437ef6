-- Chaque requête crée un enregistrement neuf : op_uuid unique par fil et par requête.
local compteur = 0
local fils = 0

function setup(thread)
  fils = fils + 1
  thread:set("fil", fils)
end

function request()
  compteur = compteur + 1
  local id = string.format("banc-%d-%d", fil, compteur)
  local corps = string.format(
    '{"type":"upsert","table":"%s","op_uuid":"%s","record":{"id":"%s","nom":"Mesure","statut":"En cours"}}',
    os.getenv("TABLE"), id, id)
  return wrk.format("POST", nil, {
    ["Content-Type"] = "application/json",
    ["Authorization"] = "Bearer " .. os.getenv("JETON"),
  }, corps)
end
